#include "CobroMixtoTmp.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "EditorFacturador.h"
#include "qmkNumero.h"
#include "qmkString.h"

namespace {

const QString kPropietario = QStringLiteral("FrmFacturador");

enum : int {
    kEfectivo = kCobroMixtoEfectivo,
    kTarjetaCredito = kCobroMixtoTarjetaCredito,
    kTransferencia = kCobroMixtoTransferencia,
    kSaldoAFavor = kCobroMixtoSaldo,
    kTarjetaDebito = kCobroMixtoTarjetaDebito,
    kCtaCte = kCobroMixtoCtaCte,
};

double Suma(const QString& expresion, const QString& condicion = QString())
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return 0;
    return ValorSQL(ed->conexion(),
        QStringLiteral("SELECT IFNULL(%1, 0)AS Result\nFROM TMP_CompCobroMixto\n"
                       "WHERE (Id_CompTmp = %2)AND NOT(Estado = 22)%3;")
            .arg(expresion)
            .arg(ed->IdCompTmp)
            .arg(condicion),
        kPropietario, QStringLiteral("MyQTmpCobroMixto"))
        .toDouble();
}

double SumaTipo(int tipo)
{
    return Suma(QStringLiteral("SUM(Importe)"), QStringLiteral("AND(TipoMovCaja = %1)").arg(tipo));
}

bool Ejecutar(const QString& sql)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    return ed && EjecutaSQL(ed->conexion(), kPropietario, QStringLiteral("MyQTmpCobroMixto"), sql);
}

// Amounts of the rows go into SQL with 2 decimals.
QString Monto(double valor) { return SqlFloat(valor, 2); }

QString importe(double valor)
{
    return FormatFloat(QStringLiteral("0.00"), valor, QLocale::c());
}

} // namespace

double GetTotalRecargoCobroMixto() { return Suma(QStringLiteral("SUM(ImporteRecargo)")); }
double GetTotalCobroMixto() { return Suma(QStringLiteral("SUM(Importe)")); }
double GetTotalCobroMixtoConRecargo() { return Suma(QStringLiteral("SUM(Importe) + SUM(ImporteRecargo)")); }
double GetTotalCobroMixtoEfectivo() { return SumaTipo(kEfectivo); }
double GetTotalCobroMixtoSaldo() { return SumaTipo(kSaldoAFavor); }
double GetTotalCobroMixtoCtaCte() { return SumaTipo(kCtaCte); }

bool EsCobroMixtoTotalEnEfectivo()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    return importe(ed->LeerCabecera().TotalFinal) == importe(GetTotalCobroMixtoEfectivo());
}

bool BorrarCobroMixto()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || !DtMod || !DtMod->SucursalBool(QStringLiteral("UsaCobroMixtoAlFacturar")))
        return false;
    return Ejecutar(QStringLiteral("DELETE FROM TMP_CompCobroMixto WHERE (Id_CompTmp = %1);").arg(ed->IdCompTmp));
}

bool CargarCobroMixtoXParametro(double total)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || ed->FormaPagoParam.TipoMovCaja == 0)
        return false;
    return Ejecutar(QStringLiteral("INSERT INTO TMP_CompCobroMixto (Id_CompTmp, Id_Entidad, TipoMovCaja, Id_Banco, "
                                   "Importe, TotalConRecargo)\n"
                                   "SELECT Id_TmpComp, Id_Entidad, %2, %3, %4, %4 FROM TMP_Comprobante "
                                   "WHERE (Id_TmpComp = %1);")
                        .arg(ed->IdCompTmp)
                        .arg(ed->FormaPagoParam.TipoMovCaja)
                        .arg(ed->FormaPagoParam.IdBanco)
                        .arg(Monto(total)));
}

bool AgregarTarjetaCobroMixto(quint8 tipoMovCaja, qint64 idTarjetaPlan, double monto)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || idTarjetaPlan == 0)
        return false;
    const QString imp = Monto(monto);
    const QString recargo = QStringLiteral("GetValueFromPerc(PorcInteres, %1)").arg(imp);
    return Ejecutar(
        QStringLiteral("INSERT INTO TMP_CompCobroMixto (Id_CompTmp, Id_Entidad, TipoMovCaja, Id_TarjetaPlan, Id_Tarjeta, "
                       "NroPlan, Cuotas, Importe, PorcInteres, ImporteRecargo, ImporteCuota, TotalConRecargo)\n"
                       "SELECT %1, %2, %3, Id_TarjetaPlan, Id_Tarjeta, NroPlan, Cuotas, %4, PorcInteres, %5, "
                       "IFNULL((%4 + %5) / NULLIF(Cuotas, 0), 0), %4 + %5\n"
                       "FROM TarjetasPlanes WHERE (Id_TarjetaPlan = %6);")
            .arg(ed->IdCompTmp)
            .arg(GetIdEntidadActiva())
            .arg(tipoMovCaja)
            .arg(imp, recargo)
            .arg(idTarjetaPlan));
}

bool AgregarTransferenciaCobroMixto(int idBanco, double monto)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed || idBanco == 0)
        return false;
    return Ejecutar(QStringLiteral("INSERT INTO TMP_CompCobroMixto (Id_CompTmp, Id_Entidad, TipoMovCaja, Id_Banco, "
                                   "Importe, TotalConRecargo) VALUES (%1, %2, %3, %4, %5, %5);")
                        .arg(ed->IdCompTmp)
                        .arg(GetIdEntidadActiva())
                        .arg(int(kTransferencia))
                        .arg(idBanco)
                        .arg(Monto(monto)));
}

bool HayFilaCobroMixto(quint8 tipoMovCaja)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    return ed
        && ValorSQL(ed->conexion(),
               QStringLiteral("SELECT Id_CompCMixto FROM TMP_CompCobroMixto WHERE (Id_CompTmp = %1)AND"
                              "(TipoMovCaja = %2)AND NOT(Estado = 22) LIMIT 1;")
                   .arg(ed->IdCompTmp)
                   .arg(tipoMovCaja),
               kPropietario, QStringLiteral("MyQTmpCobroMixto"))
               .isValid();
}

bool AgregarImporteCobroMixto(quint8 tipoMovCaja, double monto)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    const qint64 id = ValorSQL(ed->conexion(),
        QStringLiteral("SELECT Id_CompCMixto FROM TMP_CompCobroMixto WHERE (Id_CompTmp = %1)AND"
                       "(TipoMovCaja = %2)AND NOT(Estado = 22) ORDER BY Id_CompCMixto LIMIT 1;")
            .arg(ed->IdCompTmp)
            .arg(tipoMovCaja),
        kPropietario, QStringLiteral("MyQTmpCobroMixto"))
                          .toLongLong();
    if (id != 0)
        return Ejecutar(QStringLiteral("UPDATE TMP_CompCobroMixto SET Importe:= Importe + %1, "
                                       "TotalConRecargo:= TotalConRecargo + %1 WHERE (Id_CompCMixto = %2);")
                            .arg(Monto(monto))
                            .arg(id));
    return Ejecutar(QStringLiteral("INSERT INTO TMP_CompCobroMixto (Id_CompTmp, Id_Entidad, TipoMovCaja, Importe, "
                                   "TotalConRecargo) VALUES (%1, %2, %3, %4, %4);")
                        .arg(ed->IdCompTmp)
                        .arg(GetIdEntidadActiva())
                        .arg(tipoMovCaja)
                        .arg(Monto(monto)));
}

bool EliminarFilaCobroMixto(qint64 idCompCMixto)
{
    return idCompCMixto != 0
        && Ejecutar(QStringLiteral("UPDATE TMP_CompCobroMixto SET Estado:= 22 WHERE (Id_CompCMixto = %1);").arg(idCompCMixto));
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
