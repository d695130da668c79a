#include "ScriptSQL.h"

#include "ConflictosSQL.h"
#include "ConsultaSQL.h"
#include "PeticionesSQL.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>

namespace {

EditorScriptSQL& editorScript()
{
    static EditorScriptSQL editor;
    return editor;
}

DepuradorScriptSQL& depuradorScript()
{
    static DepuradorScriptSQL depurador;
    return depurador;
}

bool esBlanco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

} // namespace

QList<SentenciaSQL> SepararSentencias(const QString& s)
{
    QList<SentenciaSQL> out;
    QString delim = QStringLiteral(";");
    // The statement is copied from the script by stretches (from `tramo` up to the character at
    // hand), not a character at a time: only comments and delimiters break a stretch.
    QString actual;
    qsizetype tramo = 0;
    bool pendiente = false; // the current statement holds something other than blanks
    int lineaInicio = 0;
    int linea = 1;
    bool inicioLinea = true;
    const qsizetype n = s.size();
    const QChar* const t = s.constData();
    qsizetype i = 0;

    auto cerrarTramo = [&]() {
        if (i > tramo)
            actual.append(t + tramo, i - tramo);
    };
    auto emitir = [&]() {
        const QString texto = actual.trimmed();
        if (!texto.isEmpty())
            out.append({ texto, lineaInicio });
        actual.clear();
        pendiente = false;
        lineaInicio = 0;
    };
    // The character at i goes into the statement with the stretch.
    auto tomar = [&](QChar c) {
        if (!pendiente && !esBlanco(c)) {
            pendiente = true;
            lineaInicio = linea;
        }
        if (c == u'\n')
            ++linea;
        ++i;
    };

    while (i < n) {
        if (inicioLinea && !pendiente) {
            // The client command "DELIMITER x" is only recognised on a line of its own, between
            // statements; the rest of the line up to a blank is the new delimiter.
            qsizetype j = i;
            while (j < n && (t[j] == u' ' || t[j] == u'\t'))
                ++j;
            if (j + 9 < n && QStringView(t + j, 9).compare(u"DELIMITER", Qt::CaseInsensitive) == 0
                && (t[j + 9] == u' ' || t[j + 9] == u'\t')) {
                qsizetype fin = s.indexOf(u'\n', j);
                if (fin < 0)
                    fin = n;
                const QString resto = s.mid(j + 9, fin - j - 9).trimmed();
                qsizetype k = 0;
                while (k < resto.size() && !esBlanco(resto[k]))
                    ++k;
                if (k > 0)
                    delim = resto.left(k);
                cerrarTramo();
                i = tramo = fin;
                continue;
            }
        }
        inicioLinea = false;
        const QChar c = t[i];
        const QChar sig = i + 1 < n ? t[i + 1] : QChar();

        if (c == u'\n') {
            tomar(c);
            inicioLinea = true;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            const bool barraEscapa = c != u'`';
            tomar(c);
            while (i < n) {
                const QChar d = t[i];
                if (barraEscapa && d == u'\\' && i + 1 < n) {
                    tomar(d);
                    tomar(t[i]);
                    continue;
                }
                tomar(d);
                if (d == c) {
                    if (i < n && t[i] == c) { // doubled quote stands for one quote
                        tomar(t[i]);
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if ((c == u'-' && sig == u'-' && (i + 2 >= n || esBlanco(t[i + 2]) || t[i + 2].unicode() < 32)) || c == u'#') {
            cerrarTramo();
            while (i < n && t[i] != u'\n')
                ++i;
            tramo = i;
            continue;
        }
        if (c == u'/' && sig == u'*') {
            const bool ejecutable = i + 2 < n && t[i + 2] == u'!';
            qsizetype fin = s.indexOf(QStringLiteral("*/"), i + 2);
            fin = fin < 0 ? n : fin + 2;
            if (ejecutable) {
                while (i < fin)
                    tomar(t[i]);
            } else {
                cerrarTramo();
                for (qsizetype k = i; k < fin; ++k)
                    if (t[k] == u'\n')
                        ++linea;
                actual += u' '; // keeps the tokens on both sides apart
                i = tramo = fin;
            }
            continue;
        }
        // The usual one-character delimiter is compared as a character, and the characters that
        // start nothing are taken in one run up to the next one that may.
        const bool delimCaracter = delim.size() == 1 && !delim[0].isLetter();
        const bool esDelimitador = delimCaracter
            ? c == delim[0]
            : QStringView(s).mid(i, delim.size()).compare(delim, Qt::CaseInsensitive) == 0;
        if (esDelimitador) {
            cerrarTramo();
            emitir();
            i += delim.size();
            tramo = i;
            continue;
        }
        tomar(c);
        if (!delimCaracter)
            continue;
        const char16_t d = delim[0].unicode();
        while (i < n) {
            const char16_t e = t[i].unicode();
            if (e == d || e == u'\n' || e == u'\'' || e == u'"' || e == u'`' || e == u'-' || e == u'#' || e == u'/')
                break;
            if (!pendiente && !esBlanco(t[i])) {
                pendiente = true;
                lineaInicio = linea;
            }
            ++i;
        }
    }
    cerrarTramo();
    emitir();
    return out;
}

QString ResultadoScript::mensaje() const
{
    if (ok)
        return {};
    return QStringLiteral("Error %1 en la sentencia %2 (línea %3): %4\n%5")
        .arg(nroError)
        .arg(nroSentencia)
        .arg(linea)
        .arg(error, sentencia);
}

namespace {

// A text the database's character set cannot hold is refused before it is sent, naming its
// column, instead of the server's raw "Incorrect string value".
bool textoAdmitido(const QList<SentenciaSQL>& sentencias, int k, ResultadoScript& r)
{
    const SentenciaSQL& s = sentencias[k];
    const QString aviso = AvisoTextoFueraDeLatin1(s.texto);
    if (aviso.isEmpty())
        return true;
    r.ok = false;
    r.nroSentencia = k + 1;
    r.linea = s.linea;
    r.sentencia = s.texto;
    r.nroError = 1366;
    r.error = aviso;
    return false;
}

void anotarFalla(QSqlDatabase& db, const QList<SentenciaSQL>& sentencias, int k, const QSqlError& e, ResultadoScript& r)
{
    MarcaConflictoSQL(db, e);
    r.ok = false;
    r.nroSentencia = k + 1;
    r.linea = sentencias[k].linea;
    r.sentencia = sentencias[k].texto;
    r.nroError = e.nativeErrorCode().toInt();
    r.error = e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

bool esLlamada(const QString& s)
{
    return s.size() > 4 && s.startsWith(QLatin1String("CALL"), Qt::CaseInsensitive) && esBlanco(s[4]);
}

// Sends the statements [desde, hasta) in one exec and reads their results in order. Each plain
// statement answers with one result; only the last may be a CALL, whose results are the rest.
bool ejecutarBloque(QSqlDatabase& db, const QList<SentenciaSQL>& sentencias, int desde, int hasta, ResultadoScript& r)
{
    const int n = hasta - desde;
    // A chunk under a delimiter of its own may hold several statements too; the server answers
    // each with a result of its own, and only the first one's failure shows in exec().
    QString texto = sentencias[desde].texto;
    for (int k = desde + 1; k < hasta; ++k) {
        texto += QLatin1String(";\n");
        texto += sentencias[k].texto;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    int resultados = 0;
    ContarPeticionSQL();
    if (q.exec(texto)) {
        ++resultados;
        while (q.nextResult())
            ++resultados;
    }
    if (!q.lastError().isValid()) {
        r.sentencias += n;
        return true;
    }
    // The server stops at the failing statement: the results before it are those that ran.
    const int corridas = std::min(resultados, n - 1);
    r.sentencias += corridas;
    anotarFalla(db, sentencias, desde + corridas, q.lastError(), r);
    return false;
}

bool conDelimitador(const QString& script)
{
    static const QRegularExpression re(QStringLiteral("^[ \\t]*DELIMITER[ \\t]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return re.match(script).hasMatch();
}

// Runs one statement; on failure fills r with it and the server's error.
bool ejecutarSentencia(QSqlDatabase& db, const QList<SentenciaSQL>& sentencias, int k, ResultadoScript& r)
{
    return textoAdmitido(sentencias, k, r) && ejecutarBloque(db, sentencias, k, k + 1, r);
}

} // namespace

ResultadoScript EjecutarScriptEnBloque(QSqlDatabase db, const QString& script)
{
    if (conDelimitador(script) || !PeticionMultipleSegura(db))
        return EjecutarScript(db, script);
    ResultadoScript r;
    const QList<SentenciaSQL> sentencias = SepararSentencias(script);
    // What passes the check is sent; a refused statement stops the script there, as it would one
    // by one.
    int admitidas = 0;
    while (admitidas < sentencias.size() && AvisoTextoFueraDeLatin1(sentencias[admitidas].texto).isEmpty())
        ++admitidas;
    // A request stays well below the server's packet limit (16 MB by default).
    constexpr qsizetype kLargoMaximoBloque = 1 << 20;
    int desde = 0;
    qsizetype largo = 0;
    for (int k = 0; k < admitidas; ++k) {
        largo += sentencias[k].texto.size() + 2;
        const bool cierra = k + 1 == admitidas || esLlamada(sentencias[k].texto)
            || largo + sentencias[k + 1].texto.size() > kLargoMaximoBloque;
        if (!cierra)
            continue;
        if (!ejecutarBloque(db, sentencias, desde, k + 1, r))
            return r;
        desde = k + 1;
        largo = 0;
    }
    if (admitidas < sentencias.size())
        textoAdmitido(sentencias, admitidas, r);
    return r;
}

ResultadoScript EjecutarScript(QSqlDatabase db, const QString& script)
{
    ResultadoScript r;
    const QList<SentenciaSQL> sentencias = SepararSentencias(script);
    for (int k = 0; k < sentencias.size(); ++k)
        if (!ejecutarSentencia(db, sentencias, k, r))
            break;
    return r;
}

void SetEditorScriptSQL(EditorScriptSQL editor)
{
    editorScript() = std::move(editor);
}

void SetDepuradorScriptSQL(DepuradorScriptSQL depurador)
{
    depuradorScript() = std::move(depurador);
}

bool EjecutaScriptSQL(
    QSqlDatabase db, const QString& texto, bool depurar, quint8 modo, ResultadoScript* resultado)
{
    QString script = texto;
    if (modo == 1) {
        const EditorScriptSQL& editor = editorScript();
        if (!editor || !editor(script) || script.trimmed().isEmpty())
            return true;
    } else if (script.trimmed().isEmpty()) {
        return true;
    }

    ResultadoScript r;
    const DepuradorScriptSQL& depurador = depuradorScript();
    if (depurar && depurador) {
        const QList<SentenciaSQL> sentencias = SepararSentencias(script);
        for (int k = 0; k < sentencias.size(); ++k) {
            if (!depurador(sentencias[k].texto)) {
                r.ok = false;
                r.nroSentencia = k + 1;
                r.linea = sentencias[k].linea;
                r.sentencia = sentencias[k].texto;
                r.error = QStringLiteral("Script cancelado por el usuario");
                break;
            }
            if (!ejecutarSentencia(db, sentencias, k, r))
                break;
        }
    } else {
        r = EjecutarScript(db, script);
    }
    if (resultado)
        *resultado = r;
    return r.ok;
}
