#include "EmpresasRptVerificacionSaldosCtaCteContraSaldosComprobantes.h"

#include "ClaseEmpresa.h"
#include "ClasesEmpresas.h"
#include "DtMod.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkReporte.h"

#include <cmath>

namespace {

const QString kTitulo = QStringLiteral("Reporte Verificacion Saldo Cta Contra Saldo Comprobantes");

// A difference below half a cent is no difference: the sums come from rounded amounts.
bool esCero(double v)
{
    return std::abs(v) < 0.005;
}

QVariant opcional(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

TReporteCompuesto ComponerVerificacionSaldos(const QList<TRVerifSaldoEmpresa>& filas)
{
    TReporte r;
    r.titulo = kTitulo;
    const QString formato = GetFormatoImporte();
    r.formatoImporte = [formato](double v) { return FormatFloat(formato, v); };
    EncabezadoReporte(r);

    r.bandaTitulo.alto = 24;
    r.bandaTitulo.Agregar(Etiqueta({ 0, 2, 0, 18 }, kTitulo, Qt::AlignCenter)
                              .Fuente(QFont(QStringLiteral("Arial"), 11))
                              .Negrita()
                              .Nombre(QStringLiteral("LblTitulo")));
    r.encabezadoPagina.Agregar(DatoSistema({ 560, 0, 150, 14 }, TDatoSistema::FechaImpresion,
        QStringLiteral("Fecha : "), Qt::AlignRight | Qt::AlignVCenter)
                                   .Nombre(QStringLiteral("Fecha")));
    r.encabezadoPagina.Agregar(DatoSistema({ 560, 14, 150, 14 }, TDatoSistema::NroPagina,
        QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter)
                                   .Nombre(QStringLiteral("Pagina")));

    struct TCol {
        const char* linea1;
        const char* linea2;
        const char* columna;
        qreal ancho;
        TFormatoCampo formato;
    };
    const TCol columnas[] = {
        { "Codigo", "", "Codigo", 48, TFormatoCampo::Texto },
        { "Empresa", "", "Nombre", 170, TFormatoCampo::Texto },
        { "Nro CUIT", "", "Cuit", 80, TFormatoCampo::Texto },
        { "Clase", "", "Clase", 28, TFormatoCampo::Texto },
        { "Ult.Oper", "Fecha", "FechaUltimaOper", 58, TFormatoCampo::Fecha },
        { "CtaCte", "Saldos", "Saldo", 78, TFormatoCampo::Importe },
        { "Ventas", "Saldos", "SaldoVentas", 78, TFormatoCampo::Importe },
        { "Compras", "Saldos", "SaldoCompras", 78, TFormatoCampo::Importe },
        { "Diferencia", "", "Diferencia", 78, TFormatoCampo::Importe },
    };
    QFont negrita = r.fuente;
    negrita.setBold(true);
    r.encabezadoColumnas.alto = 30;
    r.detalle.alto = 13;
    QHash<QString, qreal> xs;
    qreal x = 0;
    for (const TCol& c : columnas) {
        const bool numero = c.formato == TFormatoCampo::Importe;
        const Qt::Alignment al = (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const QString columna = QLatin1String(c.columna);
        r.encabezadoColumnas.Agregar(Etiqueta({ x, 1, c.ancho, 13 }, QString::fromUtf8(c.linea1), al)
                                         .Fuente(negrita)
                                         .Nombre(QStringLiteral("Tit") + columna));
        if (*c.linea2)
            r.encabezadoColumnas.Agregar(Etiqueta({ x, 14, c.ancho, 13 }, QString::fromUtf8(c.linea2), al).Fuente(negrita));
        TElementoBanda campo = Campo({ x, 0, c.ancho, 13 }, columna, c.formato, al).Nombre(columna);
        if (columna == QLatin1String("Diferencia")) {
            campo.formatear = [formato](const QVariant& v) {
                return esCero(v.toDouble()) ? QString() : FormatFloat(formato, v.toDouble());
            };
        }
        r.detalle.Agregar(campo);
        xs.insert(columna, x);
        x += c.ancho + 2;
    }
    r.encabezadoColumnas.Agregar(Linea(0, 29, 0));

    r.resumen.alto = 34;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(Etiqueta({ xs.value(QStringLiteral("Clase")), 4, 100, 13 }, QStringLiteral("Totales :")).Negrita());
    for (const char* c : { "SaldoVentas", "SaldoCompras", "Diferencia" }) {
        const QString columna = QLatin1String(c);
        r.resumen.Agregar(Total({ xs.value(columna), 4, 78, 13 }, TTotal::Suma, columna, TAmbitoTotal::Reporte)
                              .Formato(TFormatoCampo::Importe)
                              .Negrita()
                              .Nombre(QStringLiteral("Total") + columna));
    }
    r.resumen.Agregar(Etiqueta({ 0, 19, 130, 13 }, QStringLiteral("Cantidad de Empresas :")).Negrita());
    r.resumen.Agregar(Total({ 130, 19, 60, 13 }, TTotal::Cuenta, QString(), TAmbitoTotal::Reporte)
                          .Alinear(Qt::AlignLeft | Qt::AlignVCenter)
                          .Negrita()
                          .Nombre(QStringLiteral("CantidadEmpresas")));

    qsizetype i = 0;
    auto fuente = FuenteDeFilas({ QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cuit"),
                                    QStringLiteral("Clase"), QStringLiteral("FechaUltimaOper"), QStringLiteral("Saldo"),
                                    QStringLiteral("SaldoVentas"), QStringLiteral("SaldoCompras"),
                                    QStringLiteral("Diferencia") },
        [&](QVariantList& v) {
            if (i >= filas.size())
                return false;
            const TRVerifSaldoEmpresa& f = filas.at(i++);
            v = { f.Codigo, f.Nombre, f.Cuit, f.Clase, f.FechaUltimaOper, opcional(f.Saldo), opcional(f.SaldoVentas),
                opcional(f.SaldoCompras), f.Diferencia() };
            return true;
        });
    return ComponerReporte(r, *fuente);
}

void AbrirEmpresasRptVerificacionSaldosCtaCteContraSaldosComprobantes()
{
    SetOfClasesEmpresas clases { '*' };
    if (AbrirClaseEmpresa(clases) != mrOk)
        return;
    QList<TRVerifSaldoEmpresa> filas;
    if (EsTodasLasClases(clases) || !LeerVerifSaldosEmpresas(clases, filas))
        return;
    if (MsjSinResultado(filas.size()))
        return;
    PrevisualizarReporte(ComponerVerificacionSaldos(filas));
}
