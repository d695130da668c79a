#include "VerificaComprobantes.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TiposComprobantes.h"
#include "qmkFecha.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QSqlQuery>

namespace {

const QString kPropietario = QStringLiteral("FrmComprobantesRptVerifica");
// The indent of every finding under its heading.
const QString kEspacio(16, u' ');
constexpr int kMonotributo = 7;
constexpr int kFormularioImprenta = 1;

QString fechaCorta(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

void detalle(QList<TLineaVerifica>& lineas, const QString& texto)
{
    lineas << TLineaVerifica { kEspacio + texto, false };
}

} // namespace

std::pair<int, int> TiposNotasDe(int tipoFactura)
{
    switch (tipoFactura) {
    case 12:
        return { 18, 15 };
    case 13:
        return { 19, 16 };
    case 14:
        return { 20, 17 };
    case 44:
        return { 46, 45 };
    default:
        return { 0, 0 };
    }
}

void VerificarTipo(int tipo, const QString& nombreTipo, const QList<TDocVerifica>& docs, bool serieCompartida,
    const TNumerosExistentes& existentes, double minimo, double maximo, QList<TLineaVerifica>& lineas,
    int& faltantes)
{
    if (docs.isEmpty()) {
        lineas << TLineaVerifica { nombreTipo + QStringLiteral(" : No hay Comprobantes en el périodo."),
            true };
        return;
    }
    lineas << TLineaVerifica { nombreTipo + QStringLiteral(" : Comprobantes del ") + docs.first().NroLegal
            + QStringLiteral(" al ") + docs.last().NroLegal,
        true };

    // This type's own findings.
    bool errorNumeracion = false;
    bool errorFecha = false;
    int faltan = 0;
    int repetidos = 0;
    const auto [notaCredito, notaDebito] = TiposNotasDe(tipo);
    const bool compartida = serieCompartida && notaCredito;
    for (int i = 1; i < docs.size(); ++i) {
        const TDocVerifica& primero = docs[i - 1];
        const TDocVerifica& segundo = docs[i];
        const qint64 a = primero.Numero;
        const qint64 b = segundo.Numero;
        if (b < a) {
            detalle(lineas,
                QStringLiteral("al Comprobante Nº: %1 le sigue el Nº: %2 que es Inferior.").arg(a).arg(b));
            errorNumeracion = true;
        } else if (b == a) {
            detalle(lineas, QStringLiteral("El Comprobante Nº: %1 está Repetido.").arg(a));
            ++repetidos;
        }
        if (segundo.Fecha < primero.Fecha) {
            detalle(lineas,
                QStringLiteral(
                    "El Comprobante Nº: %1 posee una Fecha inferior a la del Comprobante Anterior..")
                    .arg(b));
            errorFecha = true;
        }
        if (b <= a + 1)
            continue;
        if (compartida && !existentes({ notaCredito, notaDebito }, a + 1, a + 1).isEmpty())
            continue; // the notes took the numbers
        detalle(lineas,
            QStringLiteral("Error de Correlación al Comprobante Nº: %1 del %2 le sigue el Nº: %3 del %4")
                .arg(a)
                .arg(fechaCorta(primero.Fecha))
                .arg(b)
                .arg(fechaCorta(segundo.Fecha)));
        errorNumeracion = true;
        const QList<int> tipos
            = compartida ? QList<int> { tipo, notaCredito, notaDebito } : QList<int> { tipo };
        const QSet<qint64> hay = existentes(tipos, a + 1, b - 1);
        for (qint64 n = a + 1; n < b; ++n)
            if (!hay.contains(n)) {
                detalle(lineas, QStringLiteral("El Comprobante Nº: %1 Falta.").arg(n));
                ++faltan;
            }
    }
    faltantes += faltan;

    if (!errorNumeracion)
        lineas << TLineaVerifica { QStringLiteral("Correlatividad Númerica - Correcta.") };
    if (!errorFecha)
        lineas << TLineaVerifica { QStringLiteral("Correlatividad de Fecha - Correcta.") };
    lineas << TLineaVerifica { QStringLiteral("Falta de Comprobantes   - ")
        + (faltan ? QString::number(faltan) : QStringLiteral("Ninguno.")) };
    lineas << TLineaVerifica { QStringLiteral("Comprobantes Repetidos  - ")
        + (repetidos ? QString::number(repetidos) : QStringLiteral("Ninguno.")) };

    const auto montos = [&](double limite, const QString& titulo, const QString& ninguno, auto pasa) {
        lineas << TLineaVerifica { titulo + TextoImporte(limite), true };
        bool alguno = false;
        for (const TDocVerifica& d : docs)
            if (pasa(d.Total)) {
                detalle(lineas,
                    QStringLiteral("El Comprobante Nº: %1 Posee un Importe Total de %2")
                        .arg(d.Numero)
                        .arg(TextoImporte(d.Total)));
                alguno = true;
            }
        if (!alguno)
            lineas << TLineaVerifica { ninguno };
    };
    if (maximo != 0)
        montos(maximo, QStringLiteral("Verificación Comprobantes que Superen Monto Máximo de : "),
            QStringLiteral("Monto Máximo Superado : Ninguno."), [maximo](double t) { return t > maximo; });
    if (minimo != 0)
        montos(minimo, QStringLiteral("Verificación Comprobantes que sean Inferiores a Monto Mínimo de : "),
            QStringLiteral("Monto Mínimo Superado : Ninguno."), [minimo](double t) { return t < minimo; });
}

QList<int> TiposAVerificar()
{
    if (GetCodCondIVAEntidad(GetIdEntidadActiva()) == kMonotributo)
        return { 14 };
    return { 12, 13, 44, 2 };
}

bool VerificarComprobantes(const TParamVerifica& p, int& faltantes)
{
    faltantes = 0;
    ConsultaSQL script(kPropietario, QStringLiteral("MyScipVerif"));
    if (!script.ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TMP_Comprobantes_Errores"))
        || !script.ejecutar(QStringLiteral(
            "CREATE TEMPORARY TABLE TMP_Comprobantes_Errores (Id_Verif BIGINT NOT NULL AUTO_INCREMENT, "
            "Concepto VARCHAR(120) CHARACTER SET latin1 COLLATE latin1_spanish_ci, EsTitulo BOOL DEFAULT "
            "TRUE, "
            "PRIMARY KEY (Id_Verif), INDEX Inx1 (Id_Verif)) ENGINE=InnoDB")))
        return false;

    const qint64 idEntidad = GetIdEntidadActiva();
    const int idSucursal = GetIdSucursalActiva();
    const bool serieCompartida
        = GetIdPtoVtaClase(p.IdPtoVta) == kFormularioImprenta && GetMismoNroFactNDebNCre(p.IdPtoVta);
    bool ok = true;
    // Numbers are compared as numbers, however many zeros they were stored with.
    const TNumerosExistentes existentes = [&](const QList<int>& tipos, qint64 desde, qint64 hasta) {
        QSet<qint64> hay;
        QStringList t;
        for (int x : tipos)
            t << QString::number(x);
        ConsultaSQL q(kPropietario, QStringLiteral("MyQExiste"));
        q.query().setForwardOnly(true);
        if (!q.ejecutar(
                QStringLiteral("SELECT DISTINCT CAST(F.NroComprobante AS UNSIGNED) FROM Facturas AS F "
                               "WHERE F.Id_Entidad = %1 AND F.Id_Sucursal = %2 AND F.Id_PtoVta = %3 "
                               "AND F.TipoComprobante IN (%4) AND NOT (F.Estado <=> 22) "
                               "AND CAST(F.NroComprobante AS UNSIGNED) BETWEEN %5 AND %6")
                    .arg(SqlInt64(idEntidad))
                    .arg(SqlInt(idSucursal))
                    .arg(SqlInt(p.IdPtoVta))
                    .arg(t.join(u','))
                    .arg(desde)
                    .arg(hasta))) {
            ok = false;
            return hay;
        }
        while (q.siguiente())
            hay.insert(q.valor(0).toLongLong());
        return hay;
    };

    QList<TLineaVerifica> lineas;
    for (int tipo : TiposAVerificar()) {
        QStringList sql {
            QStringLiteral(
                "SELECT F.Id_Comprobante, F.TipoComprobante, F.NroPtoVta, F.NroComprobante, F.Fecha,"),
            QStringLiteral("       CONCAT(F.NroPtoVta,'-',LPAD(F.NROCOMPROBANTE,8,'0')) AS "
                           "NroComprobanteLegal, F.Total"),
            QStringLiteral("FROM FACTURAS AS F"),
            QStringLiteral("WHERE (F.Fecha >= %1) AND (F.Fecha <= %2)")
                .arg(FechaSQL(p.Desde), FechaSQL(p.Hasta)),
            QStringLiteral("      AND (F.TipoComprobante=%1)").arg(tipo),
            QStringLiteral("      AND (F.Id_PtoVta=%1)").arg(SqlInt(p.IdPtoVta)),
        };
        if (const QString alcance = GetFiltroPtoVtaDenegados(0x21, QStringLiteral("F.")); !alcance.isEmpty())
            sql << QStringLiteral("      AND ") + alcance;
        sql << QStringLiteral(
            "ORDER BY F.NroPtoVta, F.FECHA, F.TipoComprobante, LPAD(F.NROCOMPROBANTE,8,'0')");
        ConsultaSQL q(kPropietario, QStringLiteral("MyQComprobantes"));
        q.query().setForwardOnly(true);
        if (!q.ejecutar(sql))
            return false;
        QList<TDocVerifica> docs;
        while (q.siguiente())
            docs << TDocVerifica { q.valor(3).toString().trimmed().toLongLong(), q.valor(4).toDate(),
                q.valor(5).toString(), q.valor(6).toDouble() };
        VerificarTipo(tipo, GetNombreTipoComp(tipo), docs, serieCompartida, existentes, p.Minimo, p.Maximo,
            lineas, faltantes);
        if (!ok)
            return false;
    }

    ConsultaSQL ins(kPropietario, QStringLiteral("MyQCompVerifica"));
    if (!ins.preparar(QStringLiteral(
            "INSERT INTO TMP_Comprobantes_Errores (Id_Verif, Concepto, EsTitulo) VALUES (NULL, ?, ?)")))
        return false;
    for (const TLineaVerifica& l : lineas) {
        ins.enlazar(0, l.Concepto);
        ins.enlazar(1, l.EsTitulo);
        if (!ins.ejecutarPreparada())
            return false;
    }
    return true;
}
