#include "DtModCAI.h"

#include "ConsultaSQL.h"
#include "FiltroSis.h"
#include "qmkString.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("FrmCAIMuestra");

// Invoices, debit and credit notes A and B, receipts A and B, the delivery note, and the E types.
const QString kTiposVigilados = QStringLiteral("12,13,15,16,18,19,24,29,25,44,45,46,48");

} // namespace

QString PtosVtaControlCAI()
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQPtosVta"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Id_PtoVta"), QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE") + GetFiltroSis(0x21, QString()), QStringLiteral("AND ChkCAI;") }))
        return QString();
    QStringList ids;
    while (q.siguiente())
        ids << QString::number(q.valor(0).toInt());
    return ids.join(u',');
}

QString SqlCAIsAVencer(quint8 dias, const QString& ptosVta)
{
    // Never more than a list of numbers.
    QString lista = ListaIds(ptosVta);
    if (lista.isEmpty())
        lista = QStringLiteral("0");
    return QStringList { QStringLiteral("SELECT GetNroPtoVta(Id_PtoVta)AS NroPtoVta, Nombre, CAI,"),
        QStringLiteral("DATE_FORMAT(CAIFechaVto, '%d/%m/%y')AS Vence, CAICompHasta,"),
        QStringLiteral("GetUltNroComprobanteXPtoVta(Tipo, Id_PtoVta)AS UltNroSis"),
        QStringLiteral("FROM NumeradoresComprobantes"), QStringLiteral("WHERE Tipo IN(%1)").arg(kTiposVigilados),
        QStringLiteral("AND Id_PtoVta IN(%1)").arg(lista),
        QStringLiteral("AND CAI IS NOT NULL AND CAIFechaVto IS NOT NULL"),
        QStringLiteral("AND((DATEDIFF(CAIFechaVto, CURDATE()) < %1)").arg(int(dias)),
        QStringLiteral("OR(GetUltNroComprobanteXPtoVta(Tipo, Id_PtoVta) + 0 >= CAICompHasta))"),
        QStringLiteral("ORDER BY NroPtoVta, Tipo;") }
        .join(u'\n');
}

bool AbrirCAIsAVencer(QSqlQueryModel* modelo, quint8 dias, const QString& ptosVta)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCAIs"));
    if (!q.ejecutar(SqlCAIsAVencer(dias, ptosVta)))
        return false;
    modelo->setQuery(q.tomar());
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}
