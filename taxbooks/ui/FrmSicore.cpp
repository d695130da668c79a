/*
 * Fills in the description of a monthly tax screen and hands it to AbrirPantallaMensual. The
 * choices made in the three combos come back as positions in s.opciones. The helper functions turn
 * those positions into regime, operation and method, so the query, the file and the file name are
 * built from the same reading of the selection.
 */
#include "FrmSicore.h"

#include "PantallaMensualImpuesto.h"
#include "Sicore.h"

#include <QComboBox>

namespace {

TRegimenSicore regimen(const TSeleccionMensual& s)
{
    // The indexes into opciones follow the order of p.combos, so reordering the combos means
    // changing these helpers too.
    return s.opciones.value(0) == 0 ? TRegimenSicore::Ganancias : TRegimenSicore::IVA;
}

TOperacionSicore operacion(const TSeleccionMensual& s)
{
    return s.opciones.value(1) == 0 ? TOperacionSicore::Percepciones : TOperacionSicore::Retenciones;
}

TMetodoSicore metodo(const TSeleccionMensual& s)
{
    return s.opciones.value(2) == 0 ? TMetodoSicore::Sufridas : TMetodoSicore::Practicadas;
}

} // namespace

void AbrirSicore()
{
    TPantallaMensual p;
    p.titulo = QStringLiteral("Modulo de exportacion a Sicore");
    p.objeto = QStringLiteral("frmSicore");
    p.combos = { { QStringLiteral("Operacion :"), QStringLiteral("CboBxRegimen"),
                     { QStringLiteral("Ganancias"), QStringLiteral("IVA") }, 1 },
        { QString(), QStringLiteral("CboBxTipoOper"),
            { QStringLiteral("Percepciones"), QStringLiteral("Retenciones") }, 0 },
        { QString(), QStringLiteral("CboBxMetodo"),
            { QStringLiteral("Sufridas"), QStringLiteral("Practicadas") }, 1 } };
    // Income tax has withholdings only.
    p.alCambiarCombo = [](const QList<QComboBox*>& c) {
        // Ganancias forces the second combo to Retenciones and locks it; IVA only unlocks it, so
        // the combo stays on Retenciones until the user changes it.
        const bool iva = c.at(0)->currentIndex() == 1;
        if (!iva)
            c.at(1)->setCurrentIndex(1);
        c.at(1)->setEnabled(iva);
    };
    p.quincenas = TQuincenasMensual::Opciones;
    p.mesAnterior = true;
    p.primerAnio = 2000;
    p.sql = [](const TSeleccionMensual& s) {
        return SqlSicore(regimen(s), operacion(s), metodo(s), s.desde, s.hasta);
    };
    p.columnas = ColumnasOtrosTributosMensual(true);
    p.columnaTotal = QStringLiteral("Importe");
    p.sinFilas = SinOperacionesMensual;
    p.textoArchivo = QStringLiteral("&Generar Archivo para Sicore");
    p.archivo = [](QSqlQuery& filas, const TSeleccionMensual& s, QByteArray& bytes) {
        TArchivoFijo a;
        if (!ArmarArchivoSicore(regimen(s), operacion(s), filas, a))
            return false;
        // Reached only once the whole file has been built; on failure bytes stays as it came.
        bytes = a.bytes();
        return true;
    };
    p.nombreArchivo = [](const TSeleccionMensual& s) {
        return NombreArchivoSicore(regimen(s), operacion(s), s.mes, s.anio);
    };
    AbrirPantallaMensual(p);
}
