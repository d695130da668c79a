#pragma once
// The list of cheques that is both a browser with filters and the picker of cheques in portfolio
// or of a company's cheques. On OK (1) the current cheque is loaded into the record; a record with
// an id starts the list on that cheque. Every entry answers 0 when there is nothing to show.

#include "Registros.h"

#include <QDate>
#include <QList>

quint8 AbrirChequesMuestra(bool SoloEnCartera, bool PorFechaRecibido, bool PorFechaDeposito, bool DeEmpresa,
    bool EntregadosAVencer, const TREmpresa& Empresa, const QDate& FechaDesde, const QDate& FechaHasta,
    TRCheque& Cheque);
// The cheques in portfolio a payment may use, leaving out those of Excluir (zero ids ignored).
quint8 ElegirChequesEnCartera(const QList<qint64>& Excluir, TRCheque& Cheque);
// The cheques received from (Recibidos) or delivered to the company, leaving out those of Excluir.
quint8 ElegirChequesEmpresa(
    bool Recibidos, const TREmpresa& Empresa, const QList<qint64>& Excluir, TRCheque& Cheque);
