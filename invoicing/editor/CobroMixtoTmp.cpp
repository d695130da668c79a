#include "CobroMixtoTmp.h"

#include "ConsultaSQL.h"
#include "EditorFacturador.h"
#include "qmkNumero.h"

namespace {

const QString kPropietario = QStringLiteral("FrmFacturador");

// Kinds of cash movement of the rows.
enum : int {
    kEfectivo = 3,
    kTarjetaCredito = 6,
    kTransferencia = 7,
    kSaldoAFavor = 9,
    kTarjetaDebito = 15,
    kCtaCte = 16,
};

QString importe(double valor)
{
    return FormatFloat(QStringLiteral("0.00"), valor, QLocale::c());
}

} // namespace

double GetTotalRecargoCobroMixto()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return 0;
    return ValorSQL(ed->conexion(),
        QStringLiteral("SELECT SUM(ImporteRecargo)AS Result\nFROM TMP_CompCobroMixto\n"
                       "WHERE (Id_CompTmp = %1)AND NOT(Estado = 22);")
            .arg(ed->IdCompTmp),
        kPropietario, QStringLiteral("MyQTmpCobroMixto"))
        .toDouble();
}

void GetDetalleCobroMixto(bool soloTarjetas, QString& texto)
{
    texto.clear();
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return;
    ConsultaSQL q(ed->conexion(), kPropietario, QStringLiteral("MyQTmpCobroMixto"));
    if (!q.ejecutar(QStringLiteral("SELECT CM.TipoMovCaja, CM.Importe, CM.Cuotas, T.CodigoTarjeta, TP.Descripcion,\n"
                                   "       B.Codigo\n"
                                   "FROM TMP_CompCobroMixto AS CM\n"
                                   "  LEFT JOIN Tarjetas AS T ON (T.Id_Tarjeta = CM.Id_Tarjeta)\n"
                                   "  LEFT JOIN TarjetasPlanes AS TP ON (TP.Id_TarjetaPlan = CM.Id_TarjetaPlan)\n"
                                   "  LEFT JOIN Empresas AS B ON (B.Id_Empresa = CM.Id_Banco)\n"
                                   "WHERE (CM.Id_CompTmp = %1)AND NOT(CM.Estado = 22)\n"
                                   "ORDER BY CM.Id_CompCMixto;")
                        .arg(ed->IdCompTmp)))
        return;
    QString efectivo, credito, debito, transferencias, saldo, ctaCte;
    while (q.siguiente()) {
        const int tipo = q.valor(0).toInt();
        const double monto = q.valor(1).toDouble();
        const QString cuotas = QString::number(q.valor(2).toInt());
        const QString tarjeta = q.valor(3).toString().trimmed();
        switch (tipo) {
        case kTarjetaCredito:
            if (soloTarjetas)
                credito += QStringLiteral("T.Cred.:") + tarjeta + u'-' + q.valor(4).toString().trimmed()
                    + QStringLiteral(" : ") + importe(monto) + QStringLiteral(" en ") + cuotas
                    + QStringLiteral(" PAGOS.|");
            else
                credito += QStringLiteral("T.Cred.:") + tarjeta + QStringLiteral(" en ") + cuotas
                    + QStringLiteral(" PAGOS.|");
            break;
        case kEfectivo:
            efectivo += QStringLiteral("Efvo: ") + importe(monto) + u'|';
            break;
        case kTarjetaDebito:
            debito += QStringLiteral("T.Deb: ") + tarjeta + u'|';
            break;
        case kTransferencia:
            transferencias += QStringLiteral("Transf.: ") + q.valor(5).toString().trimmed() + u'|';
            break;
        case kSaldoAFavor:
            saldo += QStringLiteral("Sld.CtaCte:saldo|");
            break;
        case kCtaCte:
            ctaCte += QStringLiteral("CtaCte: ") + importe(monto);
            break;
        default:
            break;
        }
    }
    texto = soloTarjetas ? credito : efectivo + credito + debito + transferencias + saldo + ctaCte;
}
