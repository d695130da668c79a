#include "ImportaPadronesIB.h"

#include "AbrirArchivo.h"
#include "ConflictosSQL.h"
#include "ConsultaSQL.h"
#include "qmkCompress.h"
#include "qmkFecha.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const QString kPropietario = QStringLiteral("ImportaPadronesIB");
// Rows per INSERT: large enough that the statements' overhead vanishes, small enough to stay well
// inside the server's packet limit (a row is under 120 bytes of text).
constexpr int kFilasPorLote = 4000;
// Earlier periods go away in slices, each its own short transaction.
constexpr int kFilasPorBorrado = 50000;

QString tablaDe(TPadronIB p)
{
    return p == TPadronIB::Arba ? QStringLiteral("ArbaIB") : QStringLiteral("AgipIB");
}

QString nombreDe(TPadronIB p)
{
    return p == TPadronIB::Arba ? QStringLiteral("ARBA") : QStringLiteral("AGIP");
}

bool esDigitos(const QByteArray& t)
{
    if (t.isEmpty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// One line of either registry, checked.
struct TLineaPadron {
    char regimen = 0; // 'P' or 'R' (ARBA); 0 for AGIP
    QDate publicacion;
    QDate desde;
    QDate hasta;
    QByteArray cuit;
    QByteArray clase;
    QByteArray altaBaja;
    QByteArray cambio;
    double percepcion = 0;
    double retencion = 0;
    int grupoPercepcion = 0;
    int grupoRetencion = 0;
};

// Dates repeat on every line: the last few texts seen are remembered with their value.
class TFechas {
public:
    bool leer(const QByteArray& t, QDate& fecha)
    {
        for (const auto& [texto, valor] : m_vistas)
            if (texto == t) {
                fecha = valor;
                return true;
            }
        if (t.size() != 8 || !esDigitos(t))
            return false;
        fecha = QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
        if (!fecha.isValid())
            return false;
        if (m_vistas.size() == 8)
            m_vistas.removeFirst();
        m_vistas.append({ t, fecha });
        return true;
    }
    QString sql(const QDate& f)
    {
        if (f != m_ultima) {
            m_ultima = f;
            m_ultimaSql = FechaSQL(f);
        }
        return m_ultimaSql;
    }

private:
    QList<std::pair<QByteArray, QDate>> m_vistas;
    QDate m_ultima;
    QString m_ultimaSql;
};

// A rate as the agencies write it: digits with a decimal comma ("1,50", "0,00", "3").
bool leerAlicuota(const QByteArray& t, double& valor)
{
    const int coma = t.indexOf(',');
    const QByteArray entera = coma < 0 ? t : t.left(coma);
    const QByteArray decimales = coma < 0 ? QByteArray() : t.mid(coma + 1);
    if (!esDigitos(entera) || entera.size() > 3 || (coma >= 0 && (!esDigitos(decimales) || decimales.size() > 3)))
        return false;
    valor = entera.toInt() + (decimales.isEmpty() ? 0.0 : decimales.toInt() / std::pow(10.0, decimales.size()));
    return true;
}

bool leerGrupo(const QByteArray& t, int& grupo)
{
    if (!esDigitos(t) || t.size() > 3)
        return false;
    grupo = t.toInt();
    return grupo <= 255;
}

bool leerMarca(const QByteArray& t)
{
    return t.size() == 1 && t.at(0) > ' ' && t.at(0) != '\'' && t.at(0) != '\\';
}

// The reason a line is refused, empty when it is good.
QString analizarLinea(TPadronIB padron, const QByteArray& linea, TFechas& fechas, TLineaPadron& r)
{
    QByteArray texto = linea;
    if (texto.endsWith(';'))
        texto.chop(1);
    const QList<QByteArray> c = texto.split(';');
    int i = 0;
    if (padron == TPadronIB::Arba) {
        if (c.size() != 10)
            return QStringLiteral("se esperaban 10 campos separados por \";\" y hay %1").arg(c.size());
        if (c.at(0) != "P" && c.at(0) != "R")
            return QStringLiteral("el régimen debe ser \"P\" o \"R\"");
        r.regimen = c.at(0).at(0);
        i = 1;
    } else if (c.size() < 11) {
        return QStringLiteral("se esperaban al menos 11 campos separados por \";\" y hay %1").arg(c.size());
    }
    if (!fechas.leer(c.at(i), r.publicacion))
        return QStringLiteral("la fecha de publicación no es una fecha DDMMAAAA");
    if (!fechas.leer(c.at(i + 1), r.desde) || r.desde.day() != 1)
        return QStringLiteral("la vigencia desde no es el primer día de un mes (DDMMAAAA)");
    if (!fechas.leer(c.at(i + 2), r.hasta) || r.hasta < r.desde)
        return QStringLiteral("la vigencia hasta no es una fecha DDMMAAAA posterior a la vigencia desde");
    r.cuit = c.at(i + 3);
    if (r.cuit.size() != 11 || !esDigitos(r.cuit))
        return QStringLiteral("el CUIT debe tener 11 dígitos");
    r.clase = c.at(i + 4);
    r.altaBaja = c.at(i + 5);
    r.cambio = c.at(i + 6);
    if (!leerMarca(r.clase))
        return QStringLiteral("el tipo de contribuyente debe ser una letra");
    if (!leerMarca(r.altaBaja) || !leerMarca(r.cambio))
        return QStringLiteral("las marcas de alta/baja y de cambio de alícuota deben ser una letra");
    if (padron == TPadronIB::Arba) {
        double alicuota = 0;
        int grupo = 0;
        if (!leerAlicuota(c.at(8), alicuota))
            return QStringLiteral("la alícuota no es un número con coma decimal");
        if (!leerGrupo(c.at(9), grupo))
            return QStringLiteral("el grupo no es un número");
        (r.regimen == 'P' ? r.percepcion : r.retencion) = alicuota;
        (r.regimen == 'P' ? r.grupoPercepcion : r.grupoRetencion) = grupo;
        return QString();
    }
    if (!leerAlicuota(c.at(7), r.percepcion) || !leerAlicuota(c.at(8), r.retencion))
        return QStringLiteral("las alícuotas no son números con coma decimal");
    if (!leerGrupo(c.at(9), r.grupoPercepcion) || !leerGrupo(c.at(10), r.grupoRetencion))
        return QStringLiteral("los grupos no son números");
    return QString();
}

// The row's values as the import's INSERT lists them, in its columns' order.
QString filaSql(const TLineaPadron& r, TFechas& fechas)
{
    QString sql = u'(' + fechas.sql(r.publicacion) + u',' + fechas.sql(r.desde) + u',' + fechas.sql(r.hasta) + u','
        + SqlStr(QString::fromLatin1(r.cuit)) + u',' + SqlStr(QString::fromLatin1(r.clase)) + u','
        + SqlStr(QString::fromLatin1(r.altaBaja)) + u',' + SqlStr(QString::fromLatin1(r.cambio)) + u',';
    if (r.regimen == 'P')
        sql += SqlFloat(r.percepcion, 3) + u',' + QString::number(r.grupoPercepcion);
    else if (r.regimen == 'R')
        sql += SqlFloat(r.retencion, 3) + u',' + QString::number(r.grupoRetencion);
    else
        sql += SqlFloat(r.percepcion, 3) + u',' + SqlFloat(r.retencion, 3) + u','
            + QString::number(r.grupoPercepcion) + u',' + QString::number(r.grupoRetencion);
    return sql + u')';
}

// A .txt to be read, with the name a message gives it (the zip's name and the entry's).
struct TArchivoPadron {
    QString ruta;
    QString nombre;
};

QByteArray primeraLinea(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        const QByteArray l = f.readLine().trimmed();
        if (!l.isEmpty())
            return l;
    }
    return {};
}

bool padronDeLinea(const QByteArray& l, TPadronIB& padron)
{
    const QByteArray primero = l.left(l.indexOf(';'));
    if (primero == "P" || primero == "R") {
        padron = TPadronIB::Arba;
        return true;
    }
    if (primero.size() == 8 && esDigitos(primero)) {
        padron = TPadronIB::Agip;
        return true;
    }
    return false;
}

class TCargaPadron {
public:
    TCargaPadron(QSqlDatabase db, const QString& base, TPadronIB padron,
        const std::function<void(const QString&)>& progreso)
        : m_db(db)
        , m_tabla(base + u'.' + tablaDe(padron))
        , m_padron(padron)
        , m_progreso(progreso)
    {
    }

    // The unit of the transaction: it starts from nothing each time it runs.
    bool cargar(const QList<TArchivoPadron>& archivos)
    {
        m_desde = QDate();
        m_lineas = 0;
        for (const TArchivoPadron& a : archivos)
            if (!cargarArchivo(a))
                return false;
        if (m_lineas == 0) {
            MsjError(QStringLiteral("Los archivos del padrón %1 no tienen líneas.").arg(nombreDe(m_padron)));
            return false;
        }
        return true;
    }

    // The registry's periods before the one just committed.
    bool borrarAnteriores()
    {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE Desde < %2 LIMIT %3")
                                .arg(m_tabla, FechaSQL(m_desde))
                                .arg(kFilasPorBorrado);
        for (;;) {
            QSqlQuery q(m_db);
            if (!q.exec(sql)) {
                ReportaErrorSQL(kPropietario, q.lastError());
                return false;
            }
            if (q.numRowsAffected() < kFilasPorBorrado)
                return true;
        }
    }

    QDate desde() const { return m_desde; }
    qint64 lineas() const { return m_lineas; }

private:
    // One statement for the server and the lines read when it was written (0: not a batch).
    struct TLote {
        QString sql;
        qint64 lineas = 0;
    };

    // The file is read and its statements written on a thread of their own while the server runs
    // the previous batch; this thread alone speaks to the server and shows the messages.
    bool cargarArchivo(const TArchivoPadron& a)
    {
        QFile f(a.ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            MsjError(QStringLiteral("No se puede abrir el archivo %1: %2").arg(a.nombre, f.errorString()));
            return false;
        }
        std::mutex mx;
        std::condition_variable cv;
        std::deque<TLote> cola;
        bool fin = false;
        bool cancelado = false;
        QString error;
        const auto entregar = [&](TLote&& lote) {
            std::unique_lock l(mx);
            cv.wait(l, [&] { return cola.size() < 2 || cancelado; });
            if (cancelado)
                return false;
            cola.push_back(std::move(lote));
            cv.notify_all();
            return true;
        };
        std::thread lector([&] {
            const QString motivo = leerArchivo(f, a, entregar);
            std::lock_guard l(mx);
            error = motivo;
            fin = true;
            cv.notify_all();
        });
        bool ok = true;
        for (;;) {
            TLote lote;
            {
                std::unique_lock l(mx);
                cv.wait(l, [&] { return !cola.empty() || fin; });
                if (cola.empty())
                    break;
                lote = std::move(cola.front());
                cola.pop_front();
                cv.notify_all();
            }
            if (!correr(lote.sql)) {
                ok = false;
                break;
            }
            if (lote.lineas > 0 && m_progreso)
                m_progreso(QStringLiteral("Importando Padrón %1... %2").arg(nombreDe(m_padron)).arg(lote.lineas));
        }
        {
            std::lock_guard l(mx);
            cancelado = true;
            cv.notify_all();
        }
        lector.join();
        if (ok && !error.isEmpty()) {
            MsjError(error);
            return false;
        }
        return ok;
    }

    // The reading thread: every line checked and gathered into batches handed to `entregar`. The
    // refusal's message, empty when the whole file was read (or the other side stopped first).
    template <class F> QString leerArchivo(QFile& f, const TArchivoPadron& a, F&& entregar)
    {
        char regimen = 0;
        qint64 nro = 0;
        while (!f.atEnd()) {
            QByteArray linea = f.readLine();
            ++nro;
            while (linea.endsWith('\n') || linea.endsWith('\r'))
                linea.chop(1);
            if (linea.trimmed().isEmpty())
                continue;
            TLineaPadron r;
            QString motivo = analizarLinea(m_padron, linea, m_fechas, r);
            if (motivo.isEmpty() && regimen && r.regimen != regimen)
                motivo = QStringLiteral("el régimen no es el de las líneas anteriores del archivo");
            if (motivo.isEmpty() && m_desde.isValid() && r.desde != m_desde)
                motivo = QStringLiteral("la vigencia desde no es la del resto del padrón (%1)")
                             .arg(m_desde.toString(QStringLiteral("dd/MM/yyyy")));
            if (!motivo.isEmpty())
                return QStringLiteral("Archivo %1, línea %2: %3. No se importó el padrón.").arg(a.nombre).arg(nro).arg(motivo);
            regimen = r.regimen;
            if (!m_desde.isValid()) {
                m_desde = r.desde;
                // Importing a month again replaces it, inside this same transaction.
                if (!entregar(TLote { QStringLiteral("DELETE FROM %1 WHERE Desde = %2").arg(m_tabla, FechaSQL(m_desde)), 0 }))
                    return QString();
            }
            agregar(r);
            ++m_lineas;
            if (m_enLote == kFilasPorLote && !entregar(cerrarLote()))
                return QString();
        }
        if (m_enLote > 0)
            entregar(cerrarLote());
        return QString();
    }

    void agregar(const TLineaPadron& r)
    {
        if (m_enLote == 0) {
            m_sql = QStringLiteral("INSERT INTO ") + m_tabla;
            if (r.regimen == 'P')
                m_sql += QStringLiteral("(Publicacion, Desde, Hasta, CUIT, Clase, Alta_Baja, CambioUltPer, "
                                        "Percepcion, GrupoPercepcion) VALUES ");
            else if (r.regimen == 'R')
                m_sql += QStringLiteral("(Publicacion, Desde, Hasta, CUIT, Clase, Alta_Baja, CambioUltPer, "
                                        "Retencion, GrupoRetencion) VALUES ");
            else
                m_sql += QStringLiteral("(Publicacion, Desde, Hasta, CUIT, Clase, Alta_Baja, CambioUltPer, "
                                        "Percepcion, Retencion, GrupoPercepcion, GrupoRetencion) VALUES ");
            m_regimenLote = r.regimen;
        } else {
            m_sql += u',';
        }
        m_sql += filaSql(r, m_fechas);
        ++m_enLote;
    }

    // The batch's statement; the next line starts a new one.
    TLote cerrarLote()
    {
        // The perception and withholding files of ARBA meet in one row per CUIT: each half fills
        // its own columns of the row the other half may have written already.
        if (m_regimenLote == 'P')
            m_sql += QStringLiteral(" ON DUPLICATE KEY UPDATE Percepcion = VALUES(Percepcion), "
                                    "GrupoPercepcion = VALUES(GrupoPercepcion)");
        else if (m_regimenLote == 'R')
            m_sql += QStringLiteral(" ON DUPLICATE KEY UPDATE Retencion = VALUES(Retencion), "
                                    "GrupoRetencion = VALUES(GrupoRetencion)");
        TLote lote { std::move(m_sql), m_lineas };
        m_sql.clear();
        m_enLote = 0;
        return lote;
    }

    bool correr(const QString& sql)
    {
        QSqlQuery q(m_db);
        if (q.exec(sql))
            return true;
        MarcaConflictoSQL(m_db, q.lastError());
        ReportaErrorSQL(kPropietario, q.lastError());
        return false;
    }

    QSqlDatabase m_db;
    QString m_tabla;
    TPadronIB m_padron;
    std::function<void(const QString&)> m_progreso;
    TFechas m_fechas;
    QDate m_desde;
    qint64 m_lineas = 0;
    QString m_sql;
    int m_enLote = 0;
    char m_regimenLote = 0;
};

} // namespace

QString AnalizarLineaPadronIB(TPadronIB padron, const QByteArray& linea, QString* fila)
{
    TFechas fechas;
    TLineaPadron r;
    const QString motivo = analizarLinea(padron, linea, fechas, r);
    if (motivo.isEmpty() && fila)
        *fila = filaSql(r, fechas);
    return motivo;
}

bool PadronDeArchivoIB(const QString& archivo, TPadronIB& padron)
{
    return padronDeLinea(primeraLinea(archivo), padron);
}

QList<TResultadoPadronIB> ImportarPadronesIB(QSqlDatabase db, const QStringList& archivos, const QString& base,
    const std::function<void(const QString&)>& progreso)
{
    QList<TArchivoPadron> arba;
    QList<TArchivoPadron> agip;
    QList<std::shared_ptr<QTemporaryDir>> carpetas;
    auto clasificar = [&](const QString& ruta, const QString& nombre) {
        TPadronIB padron;
        if (!PadronDeArchivoIB(ruta, padron)) {
            MsjError(QStringLiteral("El archivo %1 no es un padrón de ARBA ni de AGIP.").arg(nombre));
            return false;
        }
        (padron == TPadronIB::Arba ? arba : agip).append({ ruta, nombre });
        return true;
    };
    for (const QString& archivo : archivos) {
        const QFileInfo fi(archivo);
        const QString extension = fi.suffix().toLower();
        if (extension == QLatin1String("rar")) {
            MsjError(QStringLiteral("El archivo %1 está comprimido en formato RAR: extráigalo primero y "
                                    "elija el archivo .txt que contiene.")
                         .arg(fi.fileName()));
            return {};
        }
        if (extension != QLatin1String("zip")) {
            if (!clasificar(archivo, fi.fileName()))
                return {};
            continue;
        }
        auto carpeta = std::make_shared<QTemporaryDir>(CarpetaTemporalPrivada() + QStringLiteral("/padronXXXXXX"));
        if (!carpeta->isValid()
            || !DescomprimirArchivo(QString(), kMetodoCompresionZip, archivo, QString(), carpeta->path()))
            return {};
        carpetas.append(carpeta);
        QStringList dentro;
        QDirIterator it(carpeta->path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            dentro << it.next();
        dentro.sort();
        bool alguno = false;
        for (const QString& ruta : std::as_const(dentro)) {
            if (!ruta.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
                continue;
            if (!clasificar(ruta, fi.fileName() + u'/' + QFileInfo(ruta).fileName()))
                return {};
            alguno = true;
        }
        if (!alguno) {
            MsjError(QStringLiteral("El archivo %1 no contiene archivos .txt.").arg(fi.fileName()));
            return {};
        }
    }

    QList<TResultadoPadronIB> resultado;
    for (const TPadronIB padron : { TPadronIB::Arba, TPadronIB::Agip }) {
        const QList<TArchivoPadron>& lista = padron == TPadronIB::Arba ? arba : agip;
        if (lista.isEmpty())
            continue;
        TCargaPadron carga(db, base, padron, progreso);
        EscribirLog(QStringLiteral("Inició Importacion Padrón %1.").arg(nombreDe(padron)));
        if (!EjecutaTransaccion(db, kPropietario, [&] { return carga.cargar(lista); }))
            return resultado;
        if (!carga.borrarAnteriores())
            return resultado;
        EscribirLog(QStringLiteral("Finalizo Importacion Padrón %1: %2 líneas.").arg(nombreDe(padron)).arg(carga.lineas()));
        resultado.append({ padron, carga.desde(), carga.lineas() });
    }
    return resultado;
}
