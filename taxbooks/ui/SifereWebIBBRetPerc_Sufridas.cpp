#include "SifereWebIBBRetPerc_Sufridas.h"

#include "PantallaMensualImpuesto.h"
#include "SifereWeb.h"
#include "qmkFecha.h"

void AbrirSifereWebIBBRetPerc_Sufridas()
{
    TPantallaMensual p;
    p.titulo = QStringLiteral("Retenciones Sufridas IBB");
    p.objeto = QStringLiteral("FrmSifereWebIBBRetPerc_Sufridas");
    p.combos = { { QStringLiteral("Tipo de Operación :"), QStringLiteral("CboBxTOper"),
        { QStringLiteral("Retenciones"), QStringLiteral("Percepciones") } } };
    const auto retenciones = [](const TSeleccionMensual& s) { return s.opciones.value(0) == 0; };
    p.sql = [retenciones](const TSeleccionMensual& s) { return SqlSifere(retenciones(s), s.desde, s.hasta); };
    p.columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha"), 45 },
        { QStringLiteral("Cod.Emp."), QStringLiteral("CodEmp"), 45 },
        { QStringLiteral("Empresa"), QStringLiteral("NomEmp"), 150 },
        { QStringLiteral("Concepto"), QStringLiteral("Concepto"), 150 },
        { QStringLiteral("Porc"), QStringLiteral("Porc"), 35, TFormatoCampo::Automatico,
            Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("Importe"), QStringLiteral("Importe"), 60, TFormatoCampo::Importe,
            Qt::AlignRight | Qt::AlignVCenter, true } };
    p.columnaTotal = QStringLiteral("Importe");
    p.sinFilas = [](const TSeleccionMensual&) {
        return QStringLiteral("No se registran Operaciones en el periodo.");
    };
    p.textoArchivo = QStringLiteral("&Generar Archivo de Exportacion");
    p.archivo = [retenciones](QSqlQuery& filas, const TSeleccionMensual& s, QByteArray& bytes) {
        TArchivoFijo a;
        if (!ArmarArchivoSifere(retenciones(s), filas, a))
            return false;
        bytes = a.bytes();
        return true;
    };
    p.nombreArchivo = [retenciones](const TSeleccionMensual& s) {
        return NombreArchivoSifere(retenciones(s), s.mes, s.anio);
    };
    p.avisoArchivo = QStringLiteral("Archivo de Exportación generado con exíto.");
    p.nombreExcel = [](const TSeleccionMensual& s) {
        return QStringLiteral("Sifere - ") + NombreMes(QDate(2000, s.mes, 1)) + s.anio;
    };
    AbrirPantallaMensual(p);
}
