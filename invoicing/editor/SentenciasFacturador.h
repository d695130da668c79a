#pragma once
// The editor's statement components: its script component, whose statements are sent together on
// the editor's connection through the script runner (a failing statement stops the script and is
// reported with the component's name and the statement), and the columns a procedure sets on one
// draft row, written in one statement with bound values.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>

inline const QString kPropietarioFacturador = QStringLiteral("FrmFacturador");
inline const QString kScriptFacturador = QStringLiteral("MySptTMP");

bool EjecutaScriptFacturador(QSqlDatabase db, const QString& script);

class ConsultaSQL;
// The statements in previas (none when empty) and the read after them, in one request; q is left on
// the read's result. False (after reporting) when any of them failed.
bool EjecutarTrasPrevias(ConsultaSQL& q, const QString& previas, const QString& lectura);

// The columns set on a row, in order; a column set twice keeps the last value.
class TCambiosFila {
public:
    void fijar(const QString& columna, const QVariant& valor);
    // A text cut to its column's length; an empty text is written empty, never as NULL.
    void texto(const QString& columna, const QString& valor, int largo)
    {
        fijar(columna, valor.isEmpty() ? QStringLiteral("") : valor.left(largo));
    }
    // A column computed by the server from the row as this statement leaves the columns set before
    // it (assignments run left to right); the expression is code, never outside text.
    void expresion(const QString& columna, const QString& sql);
    // The changes of another, after these (a column set in both takes the other's).
    void agregar(const TCambiosFila& otros);
    bool vacio() const { return m_cambios.isEmpty(); }
    // UPDATE tabla SET … WHERE (clave = id)AND(Id_TmpComp = idCompTmp): never a row of another draft.
    bool grabar(QSqlDatabase db, const QString& tabla, const QString& clave, qint64 id, qint64 idCompTmp,
        const QString& componente) const;
    // The same UPDATE as one plain statement, to be sent with others; empty when there is nothing
    // to write or a value has no exact literal (grabar binds it).
    QString sentencia(const QString& tabla, const QString& clave, qint64 id, qint64 idCompTmp) const;
    // The same with the row's key given by an expression (LAST_INSERT_ID() of the row just added).
    QString sentencia(const QString& tabla, const QString& clave, const QString& idSql, qint64 idCompTmp) const;

private:
    QList<std::pair<QString, QVariant>> m_cambios;
    QList<QString> m_expresiones;
    QString asignacion(const QString& columna, const QVariant& valor, bool conLiteral) const;
};
