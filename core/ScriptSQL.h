#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// One statement of a script as the splitter found it.
struct SentenciaSQL {
    QString texto; // without its delimiter and without comments
    int linea = 0; // line of the script where it begins (1-based)
};

// Splits a script into statements the way the mysql client does: ";" (or the delimiter set by a
// "DELIMITER x" line) ends a statement outside quotes and comments. Quotes are '...', "..." (both
// with backslash escapes and doubled quotes) and `...` (doubled backquote only). Comments "-- " to
// the end of the line, "#" to the end of the line and "/* ... */" are dropped; executable comments
// "/*! ... */" are kept, since the server runs them. Blank statements are left out.
QList<SentenciaSQL> SepararSentencias(const QString& script);

// Outcome of a script run; on failure the statement that failed and the server's error.
struct ResultadoScript {
    bool ok = true;
    int sentencias = 0; // statements run successfully
    int nroSentencia = 0; // 1-based number of the failing statement
    int linea = 0; // its first line in the script
    QString sentencia;
    int nroError = 0; // server error number (0 when the server gave none)
    QString error; // server error text
    // "Error <n> en la sentencia <k> (línea <l>): <texto>" followed by the statement.
    QString mensaje() const;
};

// Runs the statements of a script one by one on db, without a transaction, and stops at the
// first failure; statements before it stay applied.
ResultadoScript EjecutarScript(QSqlDatabase db, const QString& script);

// The same run with the statements sent to the server together instead of one round trip each:
// the server runs them in order and stops at the first failure, which is reported as
// EjecutarScript reports it (its number, line, text and the server's error; the statements before
// it stay applied). The Latin-1 check of each statement still comes before anything is sent. A
// CALL ends its batch, since it answers with a result more than the statements that precede it.
// A script with a DELIMITER line runs statement by statement, as EjecutarScript runs it, and so
// does any script where several statements may not share a request (PeticionMultipleSegura).
ResultadoScript EjecutarScriptEnBloque(QSqlDatabase db, const QString& script);

// Mode 1 lets the user edit the script before it runs: the hook gets the text, may change it and
// answers true for OK. An empty hook means the editor is not available and nothing runs.
using EditorScriptSQL = std::function<bool(QString& texto)>;
void SetEditorScriptSQL(EditorScriptSQL editor);

// With depurar each statement is handed to this hook before it runs; false stops the script
// (reported as cancelled). An empty hook shows nothing.
using DepuradorScriptSQL = std::function<bool(const QString& sentencia)>;
void SetDepuradorScriptSQL(DepuradorScriptSQL depurador);

// The general runner for statements without result. Mode 1 opens the editor hook first; any other
// mode runs the text as given, and an empty text runs nothing. Answers true when every statement
// ran (or when nothing was to run); otherwise false with resultado filled.
bool EjecutaScriptSQL(QSqlDatabase db, const QString& texto, bool depurar = false, quint8 modo = 0,
    ResultadoScript* resultado = nullptr);
