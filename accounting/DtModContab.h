#pragma once
// The accounting data layer: the settings row of the active own company, its fiscal year, account
// codes by levels, the chart of accounts and journal entries, entry numbering and the links
// between entries and the documents they post.
//
// Every read of the own company's rows takes the scope condition 0x21 (not deleted, active own
// company) unless a routine says otherwise. Writes that touch several rows run as one unit
// through TransaccionSQL.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <array>

// ---- Records ------------------------------------------------------------------------------------

struct TRCuentaContable {
    int IdCuentaContab = 0;
    qint64 IdEntidad = 0;
    quint16 IdEjercicio = 0;
    QString Codigo; // 20
    QString Descripcion; // 120
    bool Imputable = false;
    bool Habilitada = false;
    QChar SaldoHabitual;
    QString LeyendaDebe; // 120
    QString LeyendaHaber; // 120
    std::array<int, 15> Id_CCPadre {}; // levels 1 … 14; [0] unused
    quint8 Estado = 0;
};
void LimpiaCuentaContable(TRCuentaContable& c);

struct TRAsiento {
    int IdAsiento = 0;
    qint64 IdEntidad = 0;
    quint16 IdEjercicio = 0;
    QDate Fecha;
    int NroAsiento = 0;
    QString Concepto; // 120
    QChar Divisa;
    double CotizacionDivisa = 0;
    quint8 Estado = 0;
};

struct TRAsientoDetalle {
    int IdAsientoDet = 0;
    qint64 IdEntidad = 0;
    quint16 IdEjercicio = 0;
    QDate Fecha;
    int IdAsiento = 0;
    int IdCuentaContab = 0;
    double ValorDebe = 0;
    double ValorHaber = 0;
    quint8 Estado = 0;
};

// The lines an entry record holds; an entry with more is refused, never cut.
inline constexpr int kMaxLineasAsiento = 255;

// An entry with its lines, numbered 1 … 255 (AAD[0] is not used). A line is in use when its
// account (built in memory) or its IdAsientoDet (read from the database) is not 0.
struct TAsientoConDetalle {
    TRAsiento A;
    std::array<TRAsientoDetalle, kMaxLineasAsiento + 1> AAD {};
};
void LimpiaAsientoConDetalle(TAsientoConDetalle& a);
// The first free line of the record (1 … 255), 0 when every line is in use.
int PrimeraLineaLibreAsiento(const TAsientoConDetalle& a);
// The text shown when an entry has more lines than the record holds.
QString MsjAsientoExcedeLineas(int lineas);

// ---- Settings -----------------------------------------------------------------------------------

// The settings row of the active own company (MyQContaDatos), as last read.
struct TContabDatos {
    int IdContabDato = 0;
    qint64 IdEntidad = 0;
    int PCCantidadNiveles = 5;
    std::array<int, 8> PCLargoNivel { 0, 1, 1, 1, 2, 3, 3, 3 }; // levels 1 … 7; [0] unused
    QString MaskCuenta = QStringLiteral("#.#.#/##/###");
    int IdEjercicioActivo = 0;
    qint64 ProxNroAsiento = 1;
    qint64 IdCtaDefCptosVenta = 0;
    qint64 IdCtaDefCptosCompra = 0;
    bool PreguntaImputacionCtaNuevoObjeto = false;
    bool GeneraAsientosAuto = false;
    quint8 Estado = 20;
};
const TContabDatos& ContabDatos();

// The active fiscal year's id, set by CargarEjercicioActivo.
extern quint16 IdEjercicioActivo;

// Makes sure the active own company has its settings row (one insert when it has none; a second
// workstation's row of the same company wins, and its row is read) and reads it, then
// CargarEjercicioActivo (skipped without conEjercicio: the screens that need no fiscal year).
// False when the row can be neither found nor created.
bool CargarContabDatos(bool conEjercicio = true);
bool InsertaContabDatos();
bool GetGeneraAsientosAuto();
bool GetPreguntaImputacionCtaNuevoObjeto();
int GetIdEjercicioActivo();
qint64 GetProxNroAsiento();
bool IncProxNroAsiento();

// ---- Fiscal year --------------------------------------------------------------------------------

// "No se encuentran Ejercicios esteblecidos." and false while the own company has none.
bool CargarEjercicioActivo();
bool FechaEnEjercicio(bool Avisa, const QDate& Fecha);
void GetFechasEjercicio(QDate& Desde, QDate& Hasta);
QString GetPeriodoEjercicio(int IdEjercicio);

// ---- Account codes ------------------------------------------------------------------------------

int GetLargoCodigoCuenta();
QString FormatearCodigoCuenta(const QString& Codigo);
// Splits a code into its level values (Niveles[1] … Niveles[7]). A code that leaves a level without
// digits cannot be read: std::invalid_argument, as any failed conversion of a number.
void DescomponerCodigoCuenta(const QString& Codigo, std::array<int, 8>& Niveles);
QString ComponerCodigoCuenta(const std::array<int, 8>& Niveles);
bool GetProxCodigoNivel(QString& Codigo, int Nivel);
bool ExisteCodigoCuenta(const QString& Codigo);
bool GetProxCodigoLibre(const QString& Codigo, int Nivel, QString& Nuevo);

// ---- Accounts -----------------------------------------------------------------------------------

QString GetCodigoCuenta(int IdCuenta);
QString GetDescripcionCuenta(int IdCuenta);
// Modo 0 by id (no scope), 1 by code (completed with zeros to the code length), 2 by description.
bool LeerCuentaContable(int Modo, const QString& Clave, TRCuentaContable& Cuenta);
int GetCantSubCuentas(int IdCuenta);
bool MarcarCuentasImputables();

// ---- Entries and links --------------------------------------------------------------------------

// Modo 0 by id (no scope), 1 by number. An entry with more lines than the record holds is refused
// with MsjAsientoExcedeLineas.
bool LeerAsiento(int Modo, qint64 Clave, TAsientoConDetalle& Asiento);
int GetNroAsiento(int IdAsiento);
// Marks the entry, its lines and its links deleted (22), all or nothing.
bool BorrarAsiento(int IdAsiento);
// Links the entry to the listed documents; the list must hold ids only. Runs inside the caller's
// transaction when there is one.
bool InsertaContabrAsientoComprobante(int IdAsiento, const QString& IdsComp);
// The document has a link to a journal entry that is still active (state 20).
bool EsComprobanteAsentado(int idComprobante);
void QuitarComprobantesAsentados(QString& IdsComp);
void GetIdsComprobantesDeAsiento(int IdAsiento, QString& IdsComp);
