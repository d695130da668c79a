#pragma once
// The one road by which statements reach the server. Every statement of every unit runs through
// ConsultaSQL: it checks the outcome, hands a failure to the application-wide error handler with
// the name of the statement's owner, and still answers false, so the caller sees the failure too.
// With the INI switch QUERYDEBUG on, each statement is first written to
// "<owner>_<component>_<hhmmss>.Sql" in the program's data folder (CarpetaQueryDebug).
//
// Writes that span several tables run inside one TransaccionSQL; a stand-alone LOCK TABLES …
// UNLOCK TABLES is taken with BloqueoTablas (DtMod.h). Neither nests: LOCK TABLES commits an open
// transaction and START TRANSACTION releases table locks, so each guard refuses to start under
// the other.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSqlQueryModel;

namespace GanchosConsultaSQL {
// The INI switch QUERYDEBUG, read once per connection (DtMod's connect) and on demand by
// ActualizarQueryDebug. Empty: off.
extern std::function<bool()> esQueryDebug;
} // namespace GanchosConsultaSQL

// Whether several statements may travel in one request on the connection. On a cluster node a
// conflict that ends the transaction while the server is between the statements of one request
// can go unreported: the request's remaining statements, and whatever follows, then run and
// commit on their own. So inside a transaction on such a node each statement travels alone.
bool PeticionMultipleSegura(const QSqlDatabase& db);
// Tests stand in for the server's answer to whether it is a cluster node; empty: the server is
// asked (once per connection).
void SetNodoDeClusterPrueba(std::function<bool(const QSqlDatabase&)> esNodo);

// The switch as last read; tests and the connect routine set it.
bool QueryDebug();
void SetQueryDebug(bool activo);
// The same dump for the statements of one owner only (a form's queries), whatever the switch says.
void SetQueryDebugPropietario(const QString& propietario, bool activo);
bool QueryDebugPropietario(const QString& propietario);
// Reads the switch again through the hook.
void ActualizarQueryDebug();
// The debug dump's file name for an owner, a component and a time of day (hhmmss).
QString NombreArchivoQueryDebug(const QString& propietario, const QString& componente, const QTime& hora);

// The message for a write (INSERT, UPDATE, REPLACE) whose text holds a character the database's
// latin1 cannot hold, naming the column it goes to; empty when there is none.
QString AvisoTextoFueraDeLatin1(const QString& sql);

// Writes (INSERT, UPDATE, REPLACE) carrying a text the database's character set (latin1) cannot hold
// are refused before they reach the server, with a message naming the column.
class ConsultaSQL {
public:
    // The owner is the form or data module the statement belongs to ("DtMod", "FrmFacturador"),
    // the component its name within the owner ("MyQInt"). Without a database the program's
    // connection (Ganchos::Conexion) is used.
    explicit ConsultaSQL(const QString& propietario, const QString& componente = QString());
    ConsultaSQL(QSqlDatabase db, const QString& propietario, const QString& componente = QString());

    // Runs one statement. False (after reporting) when it fails.
    bool ejecutar(const QString& sql);
    // The lines joined by line breaks, as the stored queries hold them.
    bool ejecutar(const QStringList& lineas);

    // Prepared statements take values that come from outside without building literals.
    bool preparar(const QString& sql);
    void enlazar(const QString& marcador, const QVariant& valor);
    void enlazar(int posicion, const QVariant& valor);
    bool ejecutarPreparada();

    // A text of several statements answers with a result for each, in order: this moves to the
    // next one. False when there is none, or (after reporting) when its statement failed, the
    // server having stopped there.
    bool siguienteResultado();
    // Reads every result left of the text; false (after reporting) when a statement failed.
    bool terminarResultados();

    bool siguiente() { return m_query.next(); }
    bool primero() { return m_query.first(); }
    QVariant valor(int columna) const { return m_query.value(columna); }
    QVariant valor(const QString& campo) const { return m_query.value(campo); }
    QSqlRecord registro() const { return m_query.record(); }
    int filasAfectadas() const { return m_query.numRowsAffected(); }
    // The key the server gave the row the current result inserted (LAST_INSERT_ID() as that
    // statement left it), also when the text's statements went one request each.
    qint64 idInsertado() const { return m_idActual >= 0 ? m_idActual : m_query.lastInsertId().toLongLong(); }

    QString sql() const { return m_sql; }
    QSqlError error() const { return m_query.lastError(); }
    QSqlQuery& query() { return m_query; }
    // Hands the executed query over (to a model that shows its rows); this object is left empty.
    QSqlQuery tomar();

    // For the few look-ups whose failure is an answer ("the table does not exist"): failures are
    // no longer reported, only returned.
    void silenciar() { m_silenciosa = true; }

    QString propietario() const { return m_propietario; }
    QString componente() const { return m_componente; }

private:
    bool comprobar(bool ok);
    void volcarDebug() const;
    // A write whose text (or bound text) holds a character outside the database's latin1 is
    // refused with a message naming its column, before it reaches the server.
    bool textoAdmitido(const QString& sql) const;
    bool valoresAdmitidos() const;

    bool iniciarTransaccion();
    bool ejecutarPorPartes(const QStringList& partes);

    QSqlDatabase m_db;
    QSqlQuery m_query;
    // A text of several statements sent one by one (PeticionMultipleSegura): the results after
    // the current one, in order.
    QList<QSqlQuery> m_siguientes;
    // The inserted keys of the current result and of the ones waiting, when the statements went
    // one request each (the connection answers only for the last one sent); -1 otherwise.
    qint64 m_idActual = -1;
    QList<qint64> m_idsSiguientes;
    QString m_propietario;
    QString m_componente;
    QString m_sql;
    bool m_silenciosa = false;
    // Values bound by name, for the check of their texts (positional ones are read back).
    QList<std::pair<QString, QVariant>> m_enlacesConNombre;
};

// One statement without result; false (after reporting) when it fails.
bool EjecutaSQL(const QString& propietario, const QString& sql);
bool EjecutaSQL(QSqlDatabase db, const QString& propietario, const QString& sql);
bool EjecutaSQL(const QString& propietario, const QString& componente, const QString& sql);
bool EjecutaSQL(QSqlDatabase db, const QString& propietario, const QString& componente, const QString& sql);
// The values are bound in order to the statement's "?" marks; filas (when given) receives the rows
// it touched.
bool EjecutaSQLConValores(QSqlDatabase db, const QString& sql, const QVariantList& valores,
    const QString& propietario, const QString& componente, int* filas = nullptr);

// The first column of the first row: invalid when the statement failed (reported; ok, when given,
// false) or gave no row. Without values the statement runs as it stands; with them it is prepared
// and they are bound in order to its "?" marks.
QVariant ValorSQL(
    const QString& sql, const QString& propietario, const QString& componente, bool* ok = nullptr);
QVariant ValorSQL(QSqlDatabase db, const QString& sql, const QString& propietario, const QString& componente,
    bool* ok = nullptr);
QVariant ValorSQL(QSqlDatabase db, const QString& sql, const QVariantList& valores,
    const QString& propietario, const QString& componente, bool* ok = nullptr);

// Runs the statement on the program's connection with the values bound in order to its "?" marks
// and hands its rows to the model. False (after reporting) when it failed, the model untouched.
bool AbrirModeloConValores(QSqlQueryModel* modelo, const QString& sql, const QVariantList& valores,
    const QString& propietario, const QString& componente);

// The program's connection, the one ConsultaSQL takes when given none, is open.
bool HayConexionPrograma();

// The statements of one data module, named once with their owner: the look-up of one value and the
// plain write, which every module needs. The connection is the program's, or the one the given
// function answers (a module that works on DtMod's, or only while it is loaded). Without an open
// connection nothing runs and nothing is reported: a look-up answers an invalid value, a write
// false. Otherwise a failure is reported with the owner and the component, unless silenciosa, and
// answered all the same. Lines are joined by line breaks, as the stored queries hold them.
class SentenciasSQL {
public:
    explicit SentenciasSQL(QString propietario, std::function<QSqlDatabase()> conexion = {});

    // The first column of the first row; invalid on a failure or without a row.
    QVariant valor(const QString& componente, const QString& sql, bool silenciosa = false) const;
    QVariant valor(const QString& componente, const QStringList& lineas, bool silenciosa = false) const;
    bool ejecuta(const QString& componente, const QString& sql, bool silenciosa = false) const;
    bool ejecuta(const QString& componente, const QStringList& lineas, bool silenciosa = false) const;
    // The same with the values bound in order to the statement's "?" marks; filas (when given)
    // receives the rows the write touched.
    QVariant valorConValores(
        const QString& componente, const QString& sql, const QVariantList& valores) const;
    bool ejecutaConValores(const QString& componente, const QString& sql, const QVariantList& valores,
        int* filas = nullptr) const;

    QSqlDatabase conexion() const;
    bool conectada() const { return conexion().isOpen(); }
    const QString& propietario() const { return m_propietario; }

private:
    QString m_propietario;
    std::function<QSqlDatabase()> m_conexion;
};

// Reports a failed statement of an owner to the application-wide handler.
void ReportaErrorSQL(const QString& propietario, const QSqlError& error);
void ReportaErrorSQL(const QString& propietario, int numero, const QString& texto);

// A transaction on a connection, rolled back unless confirmed. Never nested: a guard made while
// its connection already has a transaction open joins it and neither commits nor rolls back; a
// joined guard left unconfirmed makes the owner's confirmation roll back instead, so half a write
// is never committed.
//
// A write is run as a unit the guard can run again: ejecutar(unidad). The server may give up a
// transaction it cannot serialise — 1213 (a deadlock, or on a cluster a conflict with a write of
// another node, seen at commit or on the next statement) or 1205 (a lock wait ran out). The owning
// guard then rolls back, waits a short random while and runs the unit again from the start, up to
// kReintentosTransaccion times, before it reports the failure. The boxes an attempt shows are held
// and dropped when the unit runs again, so the user sees only those of the attempt that counts.
// A joined guard runs the unit once and leaves the retry to the owner. The unit asks nothing and
// calls nothing outside the database: it may run several times.
//
// A guard made conPrimeraSentencia does not send its START TRANSACTION alone: the first statement a
// ConsultaSQL sends on the connection takes it along, in the same request (a unit that sends
// nothing commits nothing). Only for units whose first statement goes through ConsultaSQL: a
// QSqlQuery of its own sent first would run outside the transaction.
class TransaccionSQL {
public:
    static constexpr int kReintentosTransaccion = 3;

    explicit TransaccionSQL(const QString& propietario);
    TransaccionSQL(QSqlDatabase db, const QString& propietario, bool conPrimeraSentencia = false);
    ~TransaccionSQL();
    TransaccionSQL(const TransaccionSQL&) = delete;
    TransaccionSQL& operator=(const TransaccionSQL&) = delete;

    // The guard opened or joined a transaction.
    bool ok() const { return m_estado != Estado::Fallida; }
    bool propia() const { return m_estado == Estado::Propia; }
    // Commits (the owning guard) or marks the joined work as done. False when the commit failed
    // or when a joined guard left its part undone; the transaction is then rolled back.
    bool confirmar();
    // Rolls back (the owning guard) or marks the whole transaction for rollback (a joined one).
    void deshacer();
    // Runs the unit and confirms when it answers true, rolls back when it answers false; the
    // owning guard runs it again on a conflict, as described above. True once committed (or,
    // joined, once the unit did its part).
    bool ejecutar(const std::function<bool()>& unidad);

    static bool abierta(const QSqlDatabase& db);
    // Times the owning guards of the connection ran a unit again since the connection was opened.
    static int reintentos(const QSqlDatabase& db);

private:
    enum class Estado { Fallida, Propia, Unida, Terminada };
    bool iniciar();
    QSqlDatabase m_db;
    QString m_propietario;
    bool m_conPrimeraSentencia = false;
    Estado m_estado = Estado::Fallida;
    // The transaction this guard ended was given up by the server.
    bool m_conflicto = false;
};

// Runs a write unit in its own transaction on the connection (or joins the one open there).
bool EjecutaTransaccion(QSqlDatabase db, const QString& propietario, const std::function<bool()>& unidad,
    bool conPrimeraSentencia = false);
bool EjecutaTransaccion(
    const QString& propietario, const std::function<bool()>& unidad, bool conPrimeraSentencia = false);

// The server gave up the transaction for a conflict: it may be run again from the start.
bool EsErrorDeConflicto(int numero);

// Whether a stand-alone LOCK TABLES is held on the connection (kept by BloqueaTablas).
bool TablasBloqueadas(const QSqlDatabase& db);
void MarcaTablasBloqueadas(const QSqlDatabase& db, bool bloqueadas);
// A closed connection holds neither transaction nor locks.
void OlvidaEstadoConexion(const QString& nombreConexion);
