#include "RegistrarTesoreriaUiCheques.h"

#include "Acciones.h"
#include "BancosABM.h"
#include "BancosSaldosGenerales.h"
#include "ChequesABM.h"
#include "ChequeraABM.h"
#include "ChequesCalendarioEmitidos.h"
#include "ChequesMuestra.h"
#include "ChequesRpt.h"
#include "ComprobantesABM.h"
#include "ConciliacionBancaria.h"
#include "CtaCteRiesgoFinanciero.h"
#include "DtModCheques.h"
#include "Empresas.h"
#include "EmpresasABM.h"
#include "GanchosFacturacion.h"
#include "ImprimeVarias.h"
#include "WebBCRA.h"
#include "qmkMensajes.h"

void RegistrarTesoreriaUiCheques()
{
    GanchosCheques::imprimirChequePropio = [](const TRCheque& cheque) { ImprimeChequePropio(cheque.Id_Cheque); };
    // "Agregar Cheques" of a rejected-cheque note: the company's cheques, received ones for a sale,
    // delivered ones for a purchase, none of those already on the note.
    GanchosFacturacion::elegirChequeRechazado
        = [](bool venta, int idEmpresa, const QList<int>& excluidos, TRCheque& cheque) {
              TREmpresa e;
              if (!LeerEmpresa(1, idEmpresa, e))
                  return false;
              const QList<qint64> excluir(excluidos.cbegin(), excluidos.cend());
              return ElegirChequesEmpresa(venta, e, excluir, cheque) == 1;
          };
    RegistroPantallas::Registrar(QStringLiteral("AbrirChequesABM"), [](const QVariant&) {
        TRCheque cheque;
        return AbrirChequesABM(false, cheque) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirChequesMuestra"), [](const QVariant&) {
        TRCheque cheque;
        return AbrirChequesMuestra(true, false, false, false, false, TREmpresa {}, QDate(), QDate(), cheque)
            == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirChequeraABM"), [](const QVariant&) {
        int idChequera = 0;
        return AbrirChequeraABM(0, idChequera) == 1;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirChequesCalendarioEmitidos"),
        [](const QVariant&) { return AbrirChequesCalendarioEmitidos() == mrOk; });
    // The printed listings: the action's mode is the listing kind.
    RegistroPantallas::Registrar(QStringLiteral("AbrirChequesRpt"), [](const QVariant& tipo) {
        AbrirChequesRpt(quint8(tipo.toUInt()));
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirRptChequesRiesgoFinanciero"), [](const QVariant&) {
        AbrirRptChequesRiesgoFinanciero();
        return false;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirBancosABM"), [](const QVariant&) {
        QString codigo;
        return AbrirBancosABM(codigo) == mrOk;
    });
    RegistroPantallas::Registrar(QStringLiteral("AbrirBancosSaldosGenerales"),
        [](const QVariant&) { return AbrirBancosSaldosGenerales() == mrOk; });
    RegistroPantallas::Registrar(QStringLiteral("AbrirConciliacionBancaria"), [](const QVariant&) {
        AbrirConciliacionBancaria();
        return false;
    });

    // The company screen's cheque menu: in portfolio, received or to be deposited between dates.
    GanchosEmpresasABM::verCheques
        = [](const TREmpresa& e, int modo, const QDate& desde, const QDate& hasta) {
              TRCheque cheque;
              AbrirChequesMuestra(modo == 0, modo == 1, modo == 2, true, false, e, desde, hasta, cheque);
          };
    GanchosEmpresasABM::abrirSituacionDeudores
        = [](const QString& cuit) { AbrirWebBCRA(DireccionSituacionDeudores(), cuit); };
    // The credit-risk screen: the company's cheques in portfolio, or those passed on and not yet due.
    GanchosRiesgoFinanciero::verCheques = [](int idEmpresa, bool enCartera) {
        TREmpresa e;
        if (!LeerEmpresa(1, idEmpresa, e))
            return;
        TRCheque cheque;
        AbrirChequesMuestra(enCartera, false, false, true, !enCartera, e, QDate(), QDate(), cheque);
    };
    GanchosComprobantesABM::abrirCheque = [](int idCheque) {
        TRCheque cheque;
        if (LeerCheque(cheque, idCheque))
            AbrirChequesABM(true, cheque);
    };
}
