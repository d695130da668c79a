/*
 * Moves tables between the program and spreadsheets: it writes a model or query to .xlsx, reads
 * .xlsx or .csv back as rows of text, and turns such rows into SQL for a temporary table. Both
 * exports reduce their source to typed columns plus a row walker and share one writer. Reading an
 * .xlsx loads shared strings and styles first, because the cells hold indexes into them, and then
 * renders numbers through the format functions as a spreadsheet would show them. The readers
 * return rows of equal width, which the import relies on. The import runs no SQL: the caller gets
 * the statements and must run them in order.
 */
#include "qmkPlanilla.h"

#include "Cp1252.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

// ---- Export -------------------------------------------------------------------------------------

enum class TipoColumna { Texto, Entero, Decimal, Fecha, FechaHora, Logico };

// The type chosen here decides how the whole column is written. A type not listed falls to text,
// so a number delivered as a string is exported as text and gets no total.
TipoColumna TipoDeMeta(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TipoColumna::Entero;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoColumna::Decimal;
    case QMetaType::QDate:
        return TipoColumna::Fecha;
    case QMetaType::QDateTime:
        return TipoColumna::FechaHora;
    case QMetaType::Bool:
        return TipoColumna::Logico;
    default:
        return TipoColumna::Texto;
    }
}

// One type serves the whole column; single values that do not fit a numeric type are handled cell
// by cell in the writer.
struct ColumnaExport {
    QString titulo;
    TipoColumna tipo = TipoColumna::Texto;
};

// The rows to write, whatever holds them: a model or a query.
struct FuenteExport {
    // Its size fixes how many values a visited row must carry: the writer indexes the row up to
    // this count without checking.
    QList<ColumnaExport> columnas;
    // Calls the visitor with each row's values, in column order.
    std::function<void(const std::function<void(const QList<QVariant>&)>&)> recorrer;
};

// The query model under any chain of proxies, whose record tells the columns' declared types.
const QSqlQueryModel* ModeloSqlBase(
    const QAbstractItemModel* modelo, const QList<int>& columnas, QList<int>& columnasBase)
{
    // On return these are the column numbers in the innermost model reached, in the same order as
    // the columns asked for, so callers can pair them by position.
    columnasBase = columnas;
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(modelo)) {
        // A proxy maps indexes, not bare column numbers, so row 0 is borrowed to carry the column
        // through each layer.
        for (int& c : columnasBase)
            c = proxy->mapToSource(proxy->index(0, c)).column();
        // Without a row 0 the mapping above has nothing to stand on, so its result is given up.
        // Callers then look for the type in the values and, finding no rows, end with text.
        if (proxy->rowCount() == 0)
            return nullptr;
        modelo = proxy->sourceModel();
    }
    return qobject_cast<const QSqlQueryModel*>(modelo);
}

// Text is parsed with a decimal point whatever the system locale: "12.50" gives 12.5, while
// "12,50" leaves ok false and the writer stores the cell as text.
double ANumero(const QVariant& valor, bool* ok)
{
    if (valor.typeId() == QMetaType::QString)
        return valor.toString().trimmed().toDouble(ok);
    return valor.toDouble(ok);
}

// The milliseconds travel in the fraction of the seconds field: 30 s and 250 ms become 30.25.
lxw_datetime ALxw(const QDateTime& momento)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    return lxw_datetime { d.year(), d.month(), d.day(), t.hour(), t.minute(),
        t.second() + t.msec() / 1000.0 };
}

QString LetraColumna(int columna)
{
    // Column letters have no zero digit, so 1 is subtracted before taking each remainder. Column
    // 25 gives "Z"; column 27 starts with n = 28, yields "B", continues with n = 1, yields "A",
    // and ends as "AB".
    QString letras;
    for (int n = columna + 1; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar('A' + (n - 1) % 26));
    return letras;
}

// Row 0 takes the titles, data start at row 1 and the optional totals go right below the last data
// row. Failures to create or save the file are shown to the user here, so callers need not report
// them again.
bool EscribirPlanilla(const FuenteExport& fuente, const QString& archivo, bool conSumas)
{
    const QByteArray ruta = archivo.toUtf8();
    lxw_workbook* libro = workbook_new(ruta.constData());
    if (!libro) {
        MsjError(QStringLiteral("No se pudo crear la planilla ") + archivo);
        return false;
    }
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    lxw_format* fTitulo = workbook_add_format(libro);
    format_set_bold(fTitulo);
    lxw_format* fFecha = workbook_add_format(libro);
    format_set_num_format(fFecha, "dd/mm/yyyy");
    lxw_format* fFechaHora = workbook_add_format(libro);
    format_set_num_format(fFechaHora, "dd/mm/yyyy hh:mm");
    lxw_format* fSumaEntera = workbook_add_format(libro);
    format_set_num_format(fSumaEntera, "#,##0");
    format_set_bold(fSumaEntera);
    lxw_format* fSumaDecimal = workbook_add_format(libro);
    format_set_num_format(fSumaDecimal, "#,##0.00");
    format_set_bold(fSumaDecimal);

    const int cantidad = int(fuente.columnas.size());
    for (int c = 0; c < cantidad; ++c)
        worksheet_write_string(
            hoja, 0, lxw_col_t(c), fuente.columnas[c].titulo.toUtf8().constData(), fTitulo);

    // Totals are gathered while the rows are written, because the source is walked once. Values
    // that could not be read as numbers stay out, just as SUM ignores text cells.
    QList<double> sumas(cantidad, 0.0);
    lxw_row_t fila = 1;
    fuente.recorrer([&](const QList<QVariant>& valores) {
        for (int c = 0; c < cantidad; ++c) {
            const QVariant& v = valores[c];
            // A null leaves its cell blank but keeps its place, since the column comes from the
            // loop counter.
            if (v.isNull())
                continue;
            const auto col = lxw_col_t(c);
            switch (fuente.columnas[c].tipo) {
            case TipoColumna::Entero:
            case TipoColumna::Decimal: {
                bool ok = false;
                const double n = ANumero(v, &ok);
                if (ok) {
                    worksheet_write_number(hoja, fila, col, n, nullptr);
                    sumas[c] += n;
                } else {
                    // A value of a numeric column that does not parse is kept as text instead of
                    // being lost.
                    worksheet_write_string(hoja, fila, col, v.toString().toUtf8().constData(), nullptr);
                }
                break;
            }
            case TipoColumna::Fecha: {
                lxw_datetime f = ALxw(QDateTime(v.toDate(), QTime(0, 0)));
                worksheet_write_datetime(hoja, fila, col, &f, fFecha);
                break;
            }
            case TipoColumna::FechaHora: {
                lxw_datetime f = ALxw(v.toDateTime());
                worksheet_write_datetime(hoja, fila, col, &f, fFechaHora);
                break;
            }
            // False is left blank, so on the sheet it looks the same as null.
            case TipoColumna::Logico:
                if (v.toBool())
                    worksheet_write_string(hoja, fila, col, "Sí", nullptr);
                break;
            case TipoColumna::Texto:
                // A cell holds at most 32,767 characters.
                worksheet_write_string(
                    hoja, fila, col, v.toString().left(32767).toUtf8().constData(), nullptr);
                break;
            }
        }
        ++fila;
    });

    if (conSumas) {
        // Column 0 gets no total even when it is numeric.
        for (int c = 1; c < cantidad; ++c) {
            const TipoColumna tipo = fuente.columnas[c].tipo;
            if (tipo != TipoColumna::Entero && tipo != TipoColumna::Decimal)
                continue;
            const QString letra = LetraColumna(c);
            // After the walk, fila is the zero-based row of the totals and also the one-based
            // number of the last data row. With three data rows it is 4: column B gets
            // =SUM(B2:B4), placed in sheet row 5. With no data it is still 1, and the range would
            // run backwards, hence the plain zero.
            const QString formula = fila > 1 ? QStringLiteral("=SUM(%1%2:%1%3)").arg(letra).arg(2).arg(fila)
                                             : QStringLiteral("=0");
            // The result goes with the formula so that readers which do not calculate show it too.
            worksheet_write_formula_num(hoja, fila, lxw_col_t(c), formula.toUtf8().constData(),
                tipo == TipoColumna::Entero ? fSumaEntera : fSumaDecimal, sumas[c]);
        }
    }

    // The file is really written here, so disk and path errors show up at this point. The call
    // also frees the workbook with its sheet and formats, even on failure; none of those pointers
    // may be used afterwards.
    const lxw_error resultado = workbook_close(libro);
    if (resultado != LXW_NO_ERROR) {
        MsjError(QStringLiteral("No se pudo grabar la planilla ") + archivo + QStringLiteral(" : ")
            + QString::fromUtf8(lxw_strerror(resultado)));
        return false;
    }
    return true;
}

// ---- Reading .xlsx ------------------------------------------------------------------------------

class ArchivoZip {
public:
    // A failed open leaves the handle null. Callers must test abierto() before using the other
    // methods, which pass the handle on unchecked.
    explicit ArchivoZip(const QString& ruta)
    {
        int error = 0;
        m_zip = zip_open(ruta.toUtf8().constData(), ZIP_RDONLY, &error);
    }
    // The archive is opened for reading, so it is closed with discard, which writes nothing back.
    ~ArchivoZip()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    // Two copies would hold the same handle and both destructors would release it.
    ArchivoZip(const ArchivoZip&) = delete;
    ArchivoZip& operator=(const ArchivoZip&) = delete;

    bool abierto() const { return m_zip != nullptr; }
    // The lookup uses no flags, so the name must match in full, path and letter case included.
    bool contiene(const QString& nombre) const
    {
        return zip_name_locate(m_zip, nombre.toUtf8().constData(), 0) >= 0;
    }
    // Returns false when the entry is missing, declares no size, cannot be opened or does not
    // match its declared size. After a failure datos may hold part of the entry and must not be
    // used.
    bool leer(const QString& nombre, QByteArray& datos) const
    {
        const QByteArray n = nombre.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return false;
        zip_file_t* f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            return false;
        // The size an entry declares is the file's word, not a fact: the data are read as they
        // come, so an entry that claims gigabytes asks for no memory its data do not fill, and they
        // must end exactly at the declared size.
        datos.clear();
        // The reservation is capped at 16 MiB; a larger entry grows the buffer as its data arrive.
        datos.reserve(qsizetype(std::min<zip_uint64_t>(st.size, zip_uint64_t(16) << 20)));
        char trozo[1 << 16];
        zip_int64_t leidos = 0;
        bool cabe = true;
        while ((leidos = zip_fread(f, trozo, sizeof trozo)) > 0) {
            // Checked before appending, so the buffer does not grow past the declared size.
            if (zip_uint64_t(datos.size()) + zip_uint64_t(leidos) > st.size) {
                cabe = false;
                break;
            }
            datos.append(trozo, qsizetype(leidos));
        }
        zip_fclose(f);
        // zip_fread gives 0 at the end of the entry and a negative number on error, so requiring 0
        // tells a complete read from one that broke off.
        return cabe && leidos == 0 && zip_uint64_t(datos.size()) == st.size;
    }

private:
    zip_t* m_zip = nullptr;
};

// Formats of the ids that the file format fixes instead of listing, as a Spanish-speaking
// spreadsheet program shows them.
QString FormatoIncorporado(int id)
{
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    case 14:
        return QStringLiteral("dd/mm/yyyy");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 21:
        return QStringLiteral("h:mm:ss");
    case 22:
        return QStringLiteral("dd/mm/yyyy h:mm");
    case 37:
        return QStringLiteral("#,##0 ;(#,##0)");
    case 38:
        return QStringLiteral("#,##0 ;(#,##0)");
    case 39:
        return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40:
        return QStringLiteral("#,##0.00;(#,##0.00)");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mm:ss.0");
    case 48:
        return QStringLiteral("##0.0E+0");
    case 49:
        return QStringLiteral("@");
    // Id 0 and unlisted ids give an empty format, which TextoCeldaPlanilla treats as General.
    default:
        return QString();
    }
}

// One section of a format without its quoted literals, escapes, colours and padding, for deciding
// what kind of format it is.
QString SinLiterales(const QString& seccion)
{
    // Works on raw characters in one pass: `"Total "0.00_)` is reduced to `0.00`, and `[Red]-0` to
    // `-0`. Without this, letters inside quotes or colour names could be taken for date marks.
    QString limpio;
    for (qsizetype i = 0; i < seccion.size(); ++i) {
        const QChar ch = seccion[i];
        if (ch == u'"') {
            // An unclosed quote or bracket swallows the rest of the section; moving i to the end
            // finishes the loop.
            const qsizetype fin = seccion.indexOf(u'"', i + 1);
            i = fin < 0 ? seccion.size() : fin;
        } else if (ch == u'[') {
            const qsizetype fin = seccion.indexOf(u']', i + 1);
            i = fin < 0 ? seccion.size() : fin;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            // These three marks act on the character after them, so both are dropped.
            ++i;
        } else {
            limpio += ch;
        }
    }
    return limpio;
}

// A section counts as a date if a date or time letter survives the clean-up. "0.00E+00" has none
// and stays a number; "dd/mm/yyyy" matches at its first letter.
bool EsFormatoFecha(const QString& seccion)
{
    const QString s = SinLiterales(seccion).toLower();
    if (s == QStringLiteral("general"))
        return false;
    for (const QChar ch : s)
        if (ch == u'd' || ch == u'm' || ch == u'y' || ch == u'h' || ch == u's')
            return true;
    // The clean-up removes bracketed parts, so a format made of elapsed hours alone must be looked
    // for in the raw section.
    return seccion.contains(QStringLiteral("[h]"), Qt::CaseInsensitive);
}

// The last row and column an .xlsx sheet can hold.
constexpr int kMaxFilasXlsx = 1048576;
constexpr int kMaxColumnasXlsx = 16384;

// Month names are fixed here, independent of the system locale, and are indexed by month number
// minus one.
const char* const kMesesCortos[]
    = { "ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic" };
const char* const kMesesLargos[] = { "enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
    "septiembre", "octubre", "noviembre", "diciembre" };

// Declared ahead because the date writer falls back to it for serials with no usable date.
QString TextoGeneral(double valor);

// Turns a day count with a fraction into text by walking the format section run by run. The whole
// part is the date and the fraction the time of day: 45292.5 is 01/01/2024 at 12:00.
QString TextoFecha(double serie, const QString& seccion)
{
    // Day 0 of the format is 30/12/1899 (the day count keeps the 1900 leap-year slip of the
    // format, which this base absorbs for every date after February 1900).
    const double dias = std::floor(serie);
    // Far beyond any calendar year there is no day to write: the number is shown as it is.
    if (std::fabs(dias) > 1e9)
        return TextoGeneral(serie);
    const QDate fecha = QDate(1899, 12, 30).addDays(qint64(dias));
    // The whole days come from floor, so the remainder is not negative even for a negative serial.
    // Rounding repairs times that have no exact binary fraction: 0.333333333 gives 28,800,000 ms,
    // which is 8:00:00 and not 7:59:59.
    qint64 ms = qint64(std::llround((serie - dias) * 86400000.0));
    // Seconds round half up, so 1,499 ms counts as 1 second and 1,500 ms as 2. Hours, minutes and
    // seconds all derive from this total and therefore agree with one another.
    const qint64 totalSegundos = ms / 1000 + (ms % 1000 >= 500 ? 1 : 0);
    const int hora = int(totalSegundos / 3600) % 24;
    const int minuto = int(totalSegundos / 60) % 60;
    const int segundo = int(totalSegundos % 60);
    // Settled for the whole section beforehand, because the hour is usually written before the
    // loop reaches the marker.
    const bool ampm = seccion.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive);

    auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString texto;
    // Remembers whether an hour came last, which is how an "m" run is told to be minutes instead
    // of a month.
    bool ultimaFueHora = false;
    for (qsizetype i = 0; i < seccion.size();) {
        const QChar ch = seccion[i];
        const QChar bajo = ch.toLower();
        qsizetype n = 1;
        // n is the length of the run of one letter, ignoring case; it chooses between short and
        // long forms such as "d" and "dd".
        while (i + n < seccion.size() && seccion[i + n].toLower() == bajo)
            ++n;
        if (ch == u'"') {
            const qsizetype fin = seccion.indexOf(u'"', i + 1);
            texto += seccion.mid(i + 1, (fin < 0 ? seccion.size() : fin) - i - 1);
            i = fin < 0 ? seccion.size() : fin + 1;
            continue;
        }
        if (ch == u'\\' && i + 1 < seccion.size()) {
            texto += seccion[i + 1];
            i += 2;
            continue;
        }
        if (ch == u'[') {
            const qsizetype fin = seccion.indexOf(u']', i + 1);
            const QString dentro = seccion.mid(i + 1, (fin < 0 ? seccion.size() : fin) - i - 1).toLower();
            // Elapsed hours include the whole days: serial 1.5 gives 36. Other bracketed parts,
            // such as colours, add no text.
            if (dentro.startsWith(u'h'))
                texto += QString::number(qint64(dias) * 24 + hora);
            i = fin < 0 ? seccion.size() : fin + 1;
            // Makes the "mm" of "[h]:mm" read as minutes.
            ultimaFueHora = true;
            continue;
        }
        // Must be tested before the single letters, or the two M of the marker would be taken for
        // a month or minutes.
        if (seccion.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            texto += hora < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m.");
            i += 5;
            continue;
        }
        if (bajo == u'y') {
            texto += n <= 2 ? dos(fecha.year() % 100) : QString::number(fecha.year());
        } else if (bajo == u'd') {
            if (n == 1)
                texto += QString::number(fecha.day());
            else if (n == 2)
                texto += dos(fecha.day());
            else
                texto += QLocale(QLocale::Spanish).dayName(fecha.dayOfWeek(), QLocale::ShortFormat);
        } else if (bajo == u'm') {
            // "m" means minutes right after an hour or right before seconds.
            qsizetype j = i + n;
            // Skips separators to find the next letter, so the "mm" of "mm:ss" is recognised even
            // with no hour before it.
            while (j < seccion.size() && !seccion[j].isLetter())
                ++j;
            // Three or more "m" are a month name whatever surrounds them. In "dd/mm/yyyy hh:mm"
            // the first run follows a day and precedes a year, so it is the month; the second
            // follows the hour, so it is minutes.
            const bool minutos
                = n <= 2 && (ultimaFueHora || (j < seccion.size() && seccion[j].toLower() == u's'));
            if (minutos)
                texto += n == 1 ? QString::number(minuto) : dos(minuto);
            else if (n == 1)
                texto += QString::number(fecha.month());
            else if (n == 2)
                texto += dos(fecha.month());
            else if (n == 3)
                texto += QLatin1String(kMesesCortos[fecha.month() - 1]);
            else
                texto += QLatin1String(kMesesLargos[fecha.month() - 1]);
        } else if (bajo == u'h') {
            int h = hora;
            if (ampm) {
                // On the twelve-hour clock 0 and 12 both show as 12: 00:15 gives 12:15 and 13:15
                // gives 1:15.
                h = hora % 12;
                if (h == 0)
                    h = 12;
            }
            texto += n == 1 ? QString::number(h) : dos(h);
        } else if (bajo == u's') {
            texto += n == 1 ? QString::number(segundo) : dos(segundo);
        } else if (ch == u'_' || ch == u'*') {
            // Skips the mark together with the character it governs; padding and fill have no
            // meaning in plain text.
            n = 2;
        } else {
            texto += seccion.mid(i, n);
        }
        // Separators such as ":" leave the memory of the hour untouched, while another letter ends
        // it. Quoted text, escapes and the AM/PM marker have already continued the loop and do not
        // reach this point.
        if (bajo == u'h')
            ultimaFueHora = true;
        else if (bajo.isLetter())
            ultimaFueHora = false;
        i += n;
    }
    return texto;
}

// Plain number text with a decimal comma.
QString ConComa(const QString& texto)
{
    return QString(texto).replace(u'.', u',');
}

QString TextoGeneral(double valor)
{
    const double a = std::fabs(valor);
    // Zero is excluded explicitly, since it lies below the lower limit and would otherwise be
    // written with an exponent. 1.5e11 becomes "1,50000E+11".
    if (a != 0 && (a >= 1e11 || a < 1e-9))
        return ConComa(QString::number(valor, 'E', 5));
    // Values under 1 count as having one integer digit, which also keeps zero away from the
    // logarithm.
    const int enteros = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    QString texto = QString::number(valor, 'f', qMax(0, 10 - enteros));
    // Zeros are trimmed only behind a decimal point; 12345678900 is printed without one and must
    // keep its final zeros.
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    // A negative zero would otherwise keep its sign.
    if (texto == QStringLiteral("-0"))
        texto = QStringLiteral("0");
    return ConComa(texto);
}

// Splits the section into text before the digits, the digit pattern and text after them, formats
// the number by the pattern and joins the three. If the section was the one for negatives, the
// caller has already made the value positive.
QString TextoNumero(double valor, const QString& seccion)
{
    const QString marcas = SinLiterales(seccion);
    const qsizetype primero = seccion.indexOf(QRegularExpression(QStringLiteral("[0#?]")));
    if (primero < 0)
        return SinLiterales(seccion).remove(u'"');

    // Literal text around the digits, kept as it stands.
    qsizetype ultimo = primero;
    // Finds the end of the digit pattern. Spaces do not end the search but do not extend the
    // pattern either, so in `0.00 "kg"` the space goes to the suffix.
    for (qsizetype i = primero; i < seccion.size(); ++i) {
        const QChar ch = seccion[i];
        if (ch == u'0' || ch == u'#' || ch == u'?' || ch == u'.' || ch == u',' || ch == u'E' || ch == u'e'
            || ch == u'+' || ch == u'-')
            ultimo = i;
        else if (ch != u' ')
            break;
    }
    // Renders the parts around the digits: quoted and escaped text is kept, bracketed parts
    // vanish, "_" with its character becomes one space and "*" with its character is dropped.
    auto literal = [](const QString& parte) {
        QString t;
        for (qsizetype i = 0; i < parte.size(); ++i) {
            const QChar ch = parte[i];
            if (ch == u'"') {
                const qsizetype fin = parte.indexOf(u'"', i + 1);
                t += parte.mid(i + 1, (fin < 0 ? parte.size() : fin) - i - 1);
                i = fin < 0 ? parte.size() : fin;
            } else if (ch == u'[') {
                const qsizetype fin = parte.indexOf(u']', i + 1);
                i = fin < 0 ? parte.size() : fin;
            } else if (ch == u'\\' && i + 1 < parte.size()) {
                t += parte[++i];
            } else if (ch == u'_' && i + 1 < parte.size()) {
                ++i;
                t += u' ';
            } else if (ch == u'*') {
                ++i;
            } else {
                t += ch;
            }
        }
        return t;
    };
    const QString prefijo = literal(seccion.left(primero));
    const QString sufijo = literal(seccion.mid(ultimo + 1));
    const QString cuerpo = seccion.mid(primero, ultimo - primero + 1);

    double v = valor;
    // Looked for in the cleaned section, so a quoted percent sign does not scale the value. The
    // sign itself is printed with the surrounding text: 0.25 under "0%" gives "25%".
    if (marcas.contains(u'%'))
        v *= 100;
    const qsizetype punto = cuerpo.indexOf(u'.');
    const qsizetype expo = cuerpo.indexOf(QRegularExpression(QStringLiteral("[Ee][+-]")));
    int decimales = 0;
    // Counts the digit places between the point and the exponent. For "0.00E+00" it stops at the E
    // with two, so the zeros of the exponent are not taken for decimals.
    if (punto >= 0)
        for (qsizetype i = punto + 1; i < cuerpo.size() && i != expo; ++i)
            if (cuerpo[i] == u'0' || cuerpo[i] == u'#' || cuerpo[i] == u'?')
                ++decimales;
    // The exponent form returns early: it uses no thousands grouping, and QString::number already
    // supplies the minus sign.
    if (expo >= 0)
        return prefijo + ConComa(QString::number(v, 'E', decimales)) + sufijo;

    // A comma in front of the decimal point asks for grouping. It is read before scaling, and one
    // comma may serve both: 1234567 under "#,##0," is scaled to 1234.567 and shown as "1.235".
    const bool miles = cuerpo.left(punto < 0 ? cuerpo.size() : punto).contains(u',');
    // Commas after the last digit scale by thousands.
    for (qsizetype i = cuerpo.size() - 1; i >= 0 && cuerpo[i] == u','; --i)
        v /= 1000;
    // The sign is left out here and added last, so that grouping counts digits alone and the minus
    // lands before any prefix.
    QString digitos = QString::number(std::fabs(v), 'f', decimales);
    QString entera = digitos.section(u'.', 0, 0);
    const QString fraccion = digitos.section(u'.', 1);
    if (miles)
        for (qsizetype i = entera.size() - 3; i > 0; i -= 3)
            entera.insert(i, u'.');
    QString texto = entera;
    if (!fraccion.isEmpty())
        texto += u',' + fraccion;
    // The minus is kept only if a non-zero digit survives rounding: -0.004 under "0.00" shows
    // "0,00", not "-0,00".
    const bool negativo = v < 0 && digitos.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negativo ? QStringLiteral("-") : QString()) + prefijo + texto + sufijo;
}

// Holds what the cells refer to by index. leer() fills both lists before it touches the sheet; on
// failure, error carries the reason. Use a new object per file, because the lists are appended to
// and not cleared.
struct LectorXlsx {
    // Text of the shared string table in file order; a cell of type "s" stores a position in this
    // list.
    QStringList compartidos;
    QList<QString> formatosEstilo; // the number format of each cell style, by index
    QString error;

    bool leerCompartidos(const ArchivoZip& zip)
    {
        QByteArray datos;
        // A workbook without text cells may lack this part, so its absence is no error and the
        // list stays empty.
        if (!zip.contiene(QStringLiteral("xl/sharedStrings.xml")))
            return true;
        if (!zip.leer(QStringLiteral("xl/sharedStrings.xml"), datos))
            return false;
        QXmlStreamReader xml(datos);
        QString actual;
        bool enSi = false;
        int fonetica = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"si") {
                    enSi = true;
                    actual.clear();
                } else if (xml.name() == u"rPh") {
                    // Phonetic hints have their own "t" elements inside the string; counting the
                    // open ones keeps them out of the text.
                    ++fonetica;
                } else if (xml.name() == u"t" && enSi && fonetica == 0) {
                    // Text with mixed formatting is split into several runs, so the pieces are
                    // appended until the string closes.
                    actual += xml.readElementText();
                }
            } else if (xml.isEndElement()) {
                if (xml.name() == u"si") {
                    // Empty strings are added too: skipping one would shift the index of the
                    // strings after it.
                    compartidos << actual;
                    enSi = false;
                } else if (xml.name() == u"rPh") {
                    --fonetica;
                }
            }
        }
        return !xml.hasError();
    }

    bool leerEstilos(const ArchivoZip& zip)
    {
        QByteArray datos;
        if (!zip.contiene(QStringLiteral("xl/styles.xml")))
            return true;
        if (!zip.leer(QStringLiteral("xl/styles.xml"), datos))
            return false;
        QHash<int, QString> propios;
        QXmlStreamReader xml(datos);
        // "xf" elements also occur in other lists of the styles part; cells index the one under
        // cellXfs, so the rest must not be collected.
        bool enCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const auto a = xml.attributes();
                if (xml.name() == u"numFmt")
                    propios.insert(a.value(QLatin1String("numFmtId")).toInt(),
                        a.value(QLatin1String("formatCode")).toString());
                else if (xml.name() == u"cellXfs")
                    enCellXfs = true;
                else if (xml.name() == u"xf" && enCellXfs) {
                    const int id = a.value(QLatin1String("numFmtId")).toInt();
                    // A format defined by the file wins over the built-in one of the same id. This
                    // works in a single pass because the file format puts number formats ahead of
                    // the cell styles.
                    formatosEstilo << propios.value(id, FormatoIncorporado(id));
                }
            } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
                enCellXfs = false;
            }
        }
        return !xml.hasError();
    }

    // The first worksheet's part, through the workbook and its relations.
    QString primeraHoja(const ArchivoZip& zip)
    {
        QString idRelacion;
        QByteArray datos;
        if (zip.leer(QStringLiteral("xl/workbook.xml"), datos)) {
            QXmlStreamReader xml(datos);
            // Stops at the first sheet that has a relation id, so later sheets are not looked at.
            while (!xml.atEnd() && idRelacion.isEmpty()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"sheet")
                    for (const auto& a : xml.attributes())
                        if (a.name() == u"id")
                            idRelacion = a.value().toString();
            }
        }
        if (!idRelacion.isEmpty() && zip.leer(QStringLiteral("xl/_rels/workbook.xml.rels"), datos)) {
            QXmlStreamReader xml(datos);
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"Relationship"
                    && xml.attributes().value(QLatin1String("Id")) == idRelacion) {
                    QString destino = xml.attributes().value(QLatin1String("Target")).toString();
                    // A target starting with "/" is counted from the archive root, but zip entry
                    // names have no leading slash. Other targets are relative to the workbook's
                    // folder.
                    if (destino.startsWith(u'/'))
                        return destino.mid(1);
                    return QStringLiteral("xl/") + destino;
                }
            }
        }
        // The usual name serves when the workbook or its relations give no answer; if that entry
        // is missing too, leer() reports a workbook without sheets.
        return QStringLiteral("xl/worksheets/sheet1.xml");
    }

    // Chooses the conversion by the cell's type mark. Without a mark the value is a number and
    // goes through the cell's format; an unknown style index yields an empty format, which means
    // General.
    QString textoCelda(const QString& tipo, const QString& valor, int estilo) const
    {
        const QString formato = formatosEstilo.value(estilo);
        if (tipo == u"s")
            return compartidos.value(valor.toInt());
        if (tipo == u"str" || tipo == u"inlineStr" || tipo == u"e")
            return valor;
        if (tipo == u"b")
            return valor.trimmed() == u"1" ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        if (tipo == u"d") {
            const QDateTime momento = QDateTime::fromString(valor, Qt::ISODate);
            if (!momento.isValid())
                return valor;
            // An ISO date becomes the same day count as numeric dates, so one formatter serves
            // both: 2024-01-01T06:00:00 gives 45292.25.
            const double serie = QDate(1899, 12, 30).daysTo(momento.date())
                + momento.time().msecsSinceStartOfDay() / 86400000.0;
            return TextoCeldaPlanilla(serie, formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : formato);
        }
        if (valor.isEmpty())
            return QString();
        bool ok = false;
        const double numero = valor.toDouble(&ok);
        return ok ? TextoCeldaPlanilla(numero, formato) : valor;
    }

    bool leer(const QString& archivo, QList<QStringList>& filas)
    {
        ArchivoZip zip(archivo);
        if (!zip.abierto()) {
            error = QStringLiteral("no es una planilla .xlsx");
            return false;
        }
        if (!leerCompartidos(zip) || !leerEstilos(zip)) {
            error = QStringLiteral("la planilla está dañada");
            return false;
        }
        QByteArray datos;
        if (!zip.leer(primeraHoja(zip), datos)) {
            error = QStringLiteral("la planilla no tiene hojas");
            return false;
        }
        QXmlStreamReader xml(datos);
        // Cells are kept sparsely, since the width and height are not known until the sheet has
        // been read to its end.
        QMap<int, QMap<int, QString>> celdas;
        int filaActual = 0;
        int maxColumna = -1;
        int maxFila = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong();
                // The row number is limited before it is narrowed to int, so a huge value cannot
                // wrap round into a valid row; it lands on the first row past the limit, which is
                // refused below when a cell falls on it.
                filaActual = r > 0 ? int(qMin<qint64>(r, kMaxFilasXlsx + 1) - 1) : filaActual + 1;
                continue;
            }
            if (xml.name() != u"c")
                continue;
            const auto a = xml.attributes();
            const QString ref = a.value(QLatin1String("r")).toString();
            const QString tipo = a.value(QLatin1String("t")).toString();
            const int estilo = a.value(QLatin1String("s")).toInt();
            int columna = 0;
            int fila = filaActual;
            if (!ref.isEmpty()) {
                qsizetype i = 0;
                // Inverse of LetraColumna: for "AB7" it computes 1 and then 1 * 26 + 2 = 28, and
                // the decrement gives column 27. Stopping at four letters keeps the sum within int
                // while still passing the column limit.
                while (i < ref.size() && ref[i].isLetter() && i < 4)
                    columna = columna * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
                --columna;
                fila = int(qMin<qint64>(ref.mid(i).toLongLong(), kMaxFilasXlsx + 1) - 1);
            } else {
                columna = celdas[fila].isEmpty() ? 0 : celdas[fila].lastKey() + 1;
            }
            QString valor;
            bool hay = false;
            // Consumes everything up to the end of the cell. A formula's own text is passed over;
            // its stored result is what gets read.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"v") {
                    valor = xml.readElementText();
                    hay = true;
                } else if (xml.name() == u"is") {
                    // Inline text: every run's text, phonetic hints left out.
                    int fonetica = 0;
                    while (!xml.atEnd()) {
                        xml.readNext();
                        if (xml.isEndElement() && xml.name() == u"is")
                            break;
                        if (xml.isStartElement() && xml.name() == u"rPh")
                            ++fonetica;
                        else if (xml.isEndElement() && xml.name() == u"rPh")
                            --fonetica;
                        else if (xml.isStartElement() && xml.name() == u"t" && fonetica == 0)
                            valor += xml.readElementText();
                    }
                    hay = true;
                }
            }
            // A cell past the format's last row or column only comes from a damaged file, and
            // reading it would mean building every row up to it.
            if (fila >= kMaxFilasXlsx || columna >= kMaxColumnasXlsx) {
                error = QStringLiteral("la hoja está dañada");
                return false;
            }
            // Drops cells that carry a style but no value, and references with no column letters
            // or no row number, which come out as -1.
            if (!hay || columna < 0 || fila < 0)
                continue;
            const QString texto = textoCelda(tipo, valor, estilo);
            // Blank results do not count towards the size, so formatted but empty cells do not
            // widen or lengthen the table.
            if (texto.isEmpty())
                continue;
            celdas[fila][columna] = texto;
            maxColumna = qMax(maxColumna, columna);
            maxFila = qMax(maxFila, fila);
        }
        // The loop also ends at malformed XML, so without this test a truncated sheet would pass
        // for a complete one.
        if (xml.hasError()) {
            error = QStringLiteral("la hoja está dañada");
            return false;
        }
        filas.clear();
        // Builds a full rectangle with empty strings in the gaps. Blank rows are kept, so an index
        // in the result is the sheet row minus one. A sheet with no text gives no rows and still
        // returns true.
        for (int r = 0; r <= maxFila; ++r) {
            QStringList fila;
            const auto& enFila = celdas.value(r);
            for (int c = 0; c <= maxColumna; ++c)
                fila << enFila.value(c);
            filas << fila;
        }
        return true;
    }
};

// ---- Reading .csv -------------------------------------------------------------------------------

bool LeerCsv(const QString& archivo, QList<QStringList>& filas, QString& error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // UTF-8 is tried first because text in a single-byte code page seldom forms valid sequences:
    // "ó" is the lone byte F3 in Cp1252 and fails when plain letters follow. On failure the whole
    // file is converted again from its bytes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = DesdeCp1252(bytes);

    // The separator is judged by the first line alone. Semicolon starts as the winner and loses
    // only to a strictly higher count, so it also serves ties and single-column files.
    const QString primera = texto.section(u'\n', 0, 0);
    QChar separador = u';';
    qsizetype mejor = primera.count(u';');
    for (const QChar c : { QChar(u','), QChar(u'\t') })
        if (primera.count(c) > mejor) {
            mejor = primera.count(c);
            separador = c;
        }

    filas.clear();
    QStringList fila;
    QString campo;
    bool entreComillas = false;
    // Tells a blank line, which is skipped, from a line holding one quoted empty field, which is a
    // row.
    bool hayFila = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        if (entreComillas) {
            if (ch == u'"') {
                // Two quotes inside a quoted field stand for one: `"a ""b"""` reads as `a "b"`.
                if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                campo += ch;
            }
            // Inside quotes, separators and line breaks belong to the field, so they must not
            // reach the tests below.
            continue;
        }
        // A quote opens a quoted field only at the field's start; in `5" pipe` it is an ordinary
        // character.
        if (ch == u'"' && campo.isEmpty()) {
            entreComillas = true;
            hayFila = true;
        } else if (ch == separador) {
            fila << campo;
            campo.clear();
            hayFila = true;
        } else if (ch == u'\n' || ch == u'\r') {
            // CR LF counts as one line end; a lone CR or LF ends the line as well.
            if (ch == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
                ++i;
            if (hayFila || !campo.isEmpty()) {
                fila << campo;
                filas << fila;
            }
            fila.clear();
            campo.clear();
            hayFila = false;
        } else {
            campo += ch;
            hayFila = true;
        }
    }
    // Stores the last row when the file does not end in a line break.
    if (hayFila || !campo.isEmpty()) {
        fila << campo;
        filas << fila;
    }
    // Short rows are padded to the widest one, because the import indexes each row by the width of
    // the first.
    qsizetype ancho = 0;
    for (const auto& r : std::as_const(filas))
        ancho = qMax(ancho, r.size());
    for (auto& r : filas)
        while (r.size() < ancho)
            r << QString();
    return true;
}

} // namespace

// Quotes a table or column name with backticks. The order matters: cutting may leave a trailing
// space, and backticks are doubled last so that the cut cannot split a pair and the added
// characters do not count towards the 64.
QString IdentificadorSql(const QString& nombre)
{
    QString n = nombre.left(64);
    // A character beyond the basic plane is two units: cutting between them would send half of it.
    if (n.size() == 64 && n.at(63).isHighSurrogate())
        n.chop(1);
    while (n.endsWith(u' '))
        n.chop(1);
    return u'`' + n.replace(QStringLiteral("`"), QStringLiteral("``")) + u'`';
}

// ---- Public routines ----------------------------------------------------------------------------

QString TextoCeldaPlanilla(double valor, const QString& formato)
{
    // Infinity and NaN have no digits or date to format, so they are written by name.
    if (!std::isfinite(valor))
        return QString::number(valor);
    if (formato.isEmpty() || formato.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0
        || formato == u"@")
        return TextoGeneral(valor);
    const QStringList secciones = formato.split(u';');
    QString seccion = secciones.first();
    double v = valor;
    // The second section writes its own mark for negatives, so the value is passed as positive: -5
    // under "0;(0)" gives "(5)". With a single section the sign stays and TextoNumero writes the
    // minus.
    if (valor < 0 && secciones.size() > 1 && !secciones[1].isEmpty()) {
        seccion = secciones[1];
        v = -valor;
    } else if (valor == 0 && secciones.size() > 2 && !secciones[2].isEmpty()) {
        seccion = secciones[2];
    }
    // Compared after the clean-up so that a section such as "[Red]General" is recognised too.
    if (SinLiterales(seccion).compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        return TextoGeneral(v);
    if (EsFormatoFecha(seccion))
        return TextoFecha(v, seccion);
    return TextoNumero(v, seccion);
}

// Returns 1 for integers, 2 for decimals and 0 for anything else. Over a query the declared type
// decides, even if the values are null; otherwise the first non-null value does, and a column of
// nulls gives 0.
int ClaseNumericaColumna(const QAbstractItemModel& modelo, int columna)
{
    QList<int> base;
    TipoColumna tipo = TipoColumna::Texto;
    if (const QSqlQueryModel* sql = ModeloSqlBase(&modelo, { columna }, base)) {
        tipo = TipoDeMeta(sql->record().field(base.first()).metaType());
    } else {
        for (int r = 0; r < modelo.rowCount(); ++r) {
            const QVariant v = modelo.data(modelo.index(r, columna), Qt::EditRole);
            if (!v.isNull()) {
                tipo = TipoDeMeta(v.metaType());
                break;
            }
        }
    }
    return tipo == TipoColumna::Entero ? 1 : tipo == TipoColumna::Decimal ? 2 : 0;
}

bool ExportarModeloAPlanilla(
    const QAbstractItemModel& modelo, const QString& archivo, bool conSumas, const QList<int>& columnas)
{
    QList<int> cols = columnas;
    // An empty list means all the model's columns, in their own order.
    if (cols.isEmpty())
        for (int c = 0; c < modelo.columnCount(); ++c)
            cols << c;

    FuenteExport fuente;
    QList<int> colsBase;
    // The base model supplies column types only; rows and titles are read from the model passed
    // in, so sorting, filtering and column choice made by proxies carry over to the sheet.
    const QSqlQueryModel* sql = ModeloSqlBase(&modelo, cols, colsBase);
    for (int i = 0; i < cols.size(); ++i) {
        ColumnaExport col;
        col.titulo = modelo.headerData(cols[i], Qt::Horizontal, Qt::DisplayRole).toString();
        if (sql) {
            col.tipo = TipoDeMeta(sql->record().field(colsBase[i]).metaType());
        } else {
            for (int r = 0; r < modelo.rowCount(); ++r) {
                const QVariant v = modelo.data(modelo.index(r, cols[i]), Qt::EditRole);
                if (!v.isNull()) {
                    col.tipo = TipoDeMeta(v.metaType());
                    break;
                }
            }
        }
        fuente.columnas << col;
    }
    // Captures local variables by reference, which holds because the writer finishes the walk
    // before this function returns. The values use the edit role, so numbers and dates arrive
    // unformatted.
    fuente.recorrer = [&](const std::function<void(const QList<QVariant>&)>& visitar) {
        QList<QVariant> valores;
        for (int r = 0; r < modelo.rowCount(); ++r) {
            valores.clear();
            for (int c : std::as_const(cols))
                valores << modelo.data(modelo.index(r, c), Qt::EditRole);
            visitar(valores);
        }
    };
    return EscribirPlanilla(fuente, archivo, conSumas);
}

// An inactive query, or one that is not a SELECT, returns false without a message, unlike failures
// inside the writer.
bool ExportarConsultaAPlanilla(QSqlQuery& consulta, const QString& archivo, bool conSumas)
{
    if (!consulta.isActive() || !consulta.isSelect())
        return false;
    const QSqlRecord registro = consulta.record();
    if (registro.isEmpty())
        return false;
    FuenteExport fuente;
    for (int c = 0; c < registro.count(); ++c)
        fuente.columnas << ColumnaExport { registro.fieldName(c), TipoDeMeta(registro.field(c).metaType()) };
    fuente.recorrer = [&](const std::function<void(const QList<QVariant>&)>& visitar) {
        QList<QVariant> valores;
        // Starts again from the first row wherever the caller had left the query, and leaves it
        // past the last one.
        for (bool hay = consulta.first(); hay; hay = consulta.next()) {
            valores.clear();
            for (int c = 0; c < registro.count(); ++c)
                valores << consulta.value(c);
            visitar(valores);
        }
    };
    return EscribirPlanilla(fuente, archivo, conSumas);
}

// The extension alone chooses the reader: .csv and .txt are read as delimited text and anything
// else is opened as .xlsx. On success error stays empty.
bool LeerPlanilla(const QString& archivo, QList<QStringList>& filas, QString& error)
{
    filas.clear();
    error.clear();
    if (archivo.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
        || archivo.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return LeerCsv(archivo, filas, error);
    LectorXlsx lector;
    const bool ok = lector.leer(archivo, filas);
    error = lector.error;
    return ok;
}

namespace {
// A UTF-8 character takes at most 3 bytes in the statement's text.
constexpr qsizetype kBytesPorInsert = 4 * 1024 * 1024;
// Spaces out the progress messages so that a long import is not slowed by one per row.
constexpr int kFilasPorAviso = 250;
} // namespace

// The first row supplies the column names and the rest the data. The statements come out as DROP,
// CREATE and then the INSERTs, and must run in that order on one connection, because a temporary
// table is visible only to the connection that made it.
bool ImportarPlanillaATablaTemporal(const QString& archivo, const QString& tabla, QStringList& sentencias)
{
    sentencias.clear();
    if (tabla.trimmed().isEmpty())
        return false;
    if (!QFileInfo::exists(archivo)) {
        MsjError(QStringLiteral("No se encuentra la planilla ") + archivo);
        return false;
    }
    QList<QStringList> filas;
    QString error;
    if (!LeerPlanilla(archivo, filas, error) || filas.isEmpty()) {
        MsjError(QStringLiteral("Imposible Abrir ") + archivo);
        return false;
    }

    const QString nombreTabla = IdentificadorSql(tabla);
    const int columnas = int(filas.first().size());
    const int cantFilas = int(filas.size());
    // Changes commas to points and letters to upper case, so "3,5 kg" is stored as "3.5 KG".
    // Lengths below are measured on this same result, so both must use one conversion.
    auto transformar = [](const QString& celda) { return QString(celda).replace(u',', u'.').toUpper(); };

    QString crear = QStringLiteral("CREATE TEMPORARY TABLE ") + nombreTabla + u'(';
    for (int c = 0; c < columnas; ++c) {
        QString titulo = filas.first()[c];
        // A blank title would give an unusable column name; the third column becomes "Campo3".
        if (titulo.trimmed().isEmpty())
            titulo = QStringLiteral("Campo") + QString::number(c + 1);
        MsjProcesoMostrar(1,
            QStringLiteral("Estableciendo Columna \"%1\", (%2 de %3)").arg(titulo).arg(c + 1).arg(columnas));
        // At least one character: a column empty everywhere still takes the '0' written into it.
        qsizetype largo = 1;
        for (const auto& fila : std::as_const(filas)) {
            const QString t = transformar(fila[c]);
            // Measures the escaped text without its two enclosing quotes, so the column is wide
            // enough for whatever escaping adds.
            largo = qMax(largo, t.trimmed().isEmpty() ? qsizetype(1) : SqlStr(t).size() - 2);
            largo = qMax(largo, fila[c].size());
        }
        // The trailing comma is correct even after the last sheet column, because the line-number
        // column is added behind it.
        crear += IdentificadorSql(titulo) + QStringLiteral(" VARCHAR(") + QString::number(largo) + QStringLiteral("),\r");
    }
    // Numbers the rows in the order they are inserted, out of sight of SELECT * and of an INSERT
    // without a column list; RANK over it gives each row's line of the sheet.
    crear += IdentificadorSql(kColumnaLineaPlanilla) + QStringLiteral(" BIGINT INVISIBLE AUTO_INCREMENT PRIMARY KEY)");

    // The DROP lets the import be repeated on one connection with the same table name.
    sentencias << QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + nombreTabla << crear;
    // Rows go in statements of at most kBytesPorInsert, well under the server's packet limit, so a
    // sheet of any size reaches the server; the progress moves every few hundred rows.
    const QString inicio = QStringLiteral("INSERT INTO ") + nombreTabla + QStringLiteral(" VALUES\r");
    QString insertar;
    for (int r = 1; r < cantFilas; ++r) {
        if (r % kFilasPorAviso == 1 || r + 1 == cantFilas)
            MsjProcesoMostrar(1, QStringLiteral("Importando Registros  %1 de %2").arg(r + 1).arg(cantFilas - 1));
        QString fila = QStringLiteral("(");
        for (int c = 0; c < columnas; ++c) {
            const QString t = transformar(filas[r][c]);
            if (c > 0)
                fila += u',';
            // Blank cells are stored as '0', not as null or an empty string; queries over the
            // table must count on that.
            fila += t.trimmed().isEmpty() ? QStringLiteral("'0'") : SqlStr(t);
        }
        fila += u')';
        // The pending statement is closed before the row that would pass the limit. The test for
        // an empty statement lets a row larger than the limit go out alone instead of producing an
        // empty statement.
        if (!insertar.isEmpty() && (insertar.size() + fila.size()) * 3 > kBytesPorInsert) {
            sentencias << insertar;
            insertar.clear();
        }
        // The first row of a statement brings the INSERT heading, the others a comma.
        insertar += insertar.isEmpty() ? inicio + fila : u',' + fila;
    }
    // Sends the last, partly filled statement. A sheet with titles alone produces just the DROP
    // and the CREATE.
    if (!insertar.isEmpty())
        sentencias << insertar;
    MsjProcesoCerrar();
    return true;
}

QString LineaPlanillaSql(const QString& alias)
{
    return QStringLiteral("(RANK() OVER (ORDER BY %1.%2) + 1)").arg(alias, IdentificadorSql(kColumnaLineaPlanilla));
}

// Same import, joined into one script for callers that send several statements at once. On failure
// sql is left empty.
bool ImportarPlanillaATablaTemporal(const QString& archivo, const QString& tabla, QString& sql)
{
    sql.clear();
    QStringList sentencias;
    if (!ImportarPlanillaATablaTemporal(archivo, tabla, sentencias))
        return false;
    for (const QString& s : std::as_const(sentencias))
        sql += s + QStringLiteral(";\r");
    return true;
}
