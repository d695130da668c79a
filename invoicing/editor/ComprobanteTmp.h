#pragma once
// The editor's working store: one draft header per open editor in TMP_Comprobante and its
// companion rows, all tied by the draft id. Workstations share the tables; an editor stamps its
// draft every 10 seconds, and a draft left unstamped for 60 seconds belongs to an editor that has
// gone, so the next editor that starts removes it with its rows.

#include <QSqlDatabase>
#include <QString>

// Seconds without a stamp after which a draft counts as abandoned.
inline constexpr int kSegundosDraftVencido = 60;

// What a new draft header starts with besides the defaults of its table.
struct TRComprobanteTmpNuevo {
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    bool FConIVAIncluido = false; // the branch's EditarArticulosPrecioFinal
    int PrecioSeleccionado = 0; // the branch's PrecioFactCliente
    bool AfectoStock = false; // the kind is edited by articles
    QString Responsable; // the user's login name
};

// Creates a draft header (state 98, final consumer) and answers its id, 0 when the insert failed
// (reported). The id is the one the server gave this insert, so concurrent creators never share
// one; the header is born stamped, so a purge running meanwhile elsewhere cannot take it.
qint64 CreaComprobanteTmp(QSqlDatabase db, const TRComprobanteTmpNuevo& nuevo);

// Moves the draft's stamp to the server's time.
bool EstampaComprobanteTmp(QSqlDatabase db, qint64 idCompTmp);

// The companion tables whose purge depends on a feature of the installation.
struct TRPurgaComprobantesTmp {
    bool CobroMixto = false; // the branch's UsaCobroMixtoAlFacturar
    bool Vehiculos = false; // vehicles are in use
    bool Importador = false; // customs import is in use
};

// Removes the drafts last stamped 60 seconds ago or earlier (or never) and every companion row
// whose header is gone, in one unit of work.
bool BorraTmpVencidos(QSqlDatabase db, const TRPurgaComprobantesTmp& purga);

// The connection's own table of scanned images of a purchase, made empty again.
bool RecreaCompsDocTmp(QSqlDatabase db);
