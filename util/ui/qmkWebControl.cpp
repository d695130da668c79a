#include "qmkWebControl.h"

#include "AbrirArchivo.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <unistd.h>

namespace {

// The page's data URLs stop at 2 MB; a longer page goes through a file of the private folder.
constexpr qsizetype kMaxContenidoDirecto = 1900 * 1024;

// Runs the event loop until listo() says so or the time runs out; false on time-out.
template <class F> bool esperar(F listo, QEventLoop& bucle, int msLimite)
{
    if (listo())
        return true;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &bucle, &QEventLoop::quit);
    limite.start(msLimite);
    while (!listo() && limite.isActive())
        bucle.exec();
    return listo();
}

// Starts a call whose answer the page gives later to the callback, and waits for it. The answer may
// come after the wait has given up: it then lands in the shared state, not in a frame that no
// longer exists. False when no answer came in time.
template <class T>
bool esperarRespuesta(const std::function<void(const std::function<void(const T&)>&)>& lanzar, T& valor, int msLimite)
{
    struct Respuesta {
        bool lista = false;
        T valor;
        QEventLoop bucle;
    };
    auto r = std::make_shared<Respuesta>();
    std::weak_ptr<Respuesta> debil = r;
    lanzar([debil](const T& v) {
        if (auto viva = debil.lock()) {
            viva->lista = true;
            viva->valor = v;
            viva->bucle.quit();
        }
    });
    if (!esperar([&] { return r->lista; }, r->bucle, msLimite))
        return false;
    valor = r->valor;
    return true;
}

// The arguments of a script, as the JSON literal the script receives as its parameter a.
QString argumentos(const QJsonArray& valores)
{
    return QString::fromUtf8(QJsonDocument(valores).toJson(QJsonDocument::Compact));
}

QString conArgumentos(const QString& cuerpo, const QJsonArray& valores)
{
    return QStringLiteral("(function(a){%1})(%2)").arg(cuerpo, argumentos(valores));
}

// The element of a form that a field name gives, by name or id, as the form's item does; only the
// three kinds of field that hold a value count.
const char* const kCampoDeForm = "var f=document.forms[a[0]];"
                                 "if(!f)return null;"
                                 "var e=f.elements.namedItem(a[1]);"
                                 "if(!e||!e.tagName)return null;"
                                 "if(['INPUT','SELECT','TEXTAREA'].indexOf(e.tagName)<0)return null;";

} // namespace

void PrepararNavegadorWeb()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    const QString plataforma = QGuiApplication::platformName();
    const bool sinPantalla = plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal");
    if (geteuid() != 0 && !sinPantalla)
        return;
    QByteArray opciones = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const QByteArray& opcion : { QByteArrayLiteral("--no-sandbox"), QByteArrayLiteral("--disable-gpu") }) {
        if (!opciones.contains(opcion))
            opciones += (opciones.isEmpty() ? "" : " ") + opcion;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", opciones);
}

QWebEngineView* NuevoNavegadorWeb(QWidget* padre)
{
    PrepararNavegadorWeb();
    return new QWebEngineView(padre);
}

bool CargarPaginaWeb(QWebEngineView* navegador, const QUrl& direccion, int msLimite)
{
    if (!navegador)
        return false;
    QEventLoop bucle;
    bool terminado = false;
    bool ok = false;
    const auto c = QObject::connect(navegador, &QWebEngineView::loadFinished, &bucle, [&](bool bien) {
        terminado = true;
        ok = bien;
        bucle.quit();
    });
    navegador->setUrl(direccion);
    esperar([&] { return terminado; }, bucle, msLimite);
    QObject::disconnect(c);
    return terminado && ok;
}

QImage ImagenPaginaWeb(QWebEngineView* navegador, const QSize& tamanio)
{
    if (!navegador)
        return QImage();
    navegador->resize(tamanio);
    // The page answers its new size once it has laid itself out again; the answer may come after
    // the wait has given up, so it lands in shared state.
    const QString esperado = QStringLiteral("%1x%2").arg(tamanio.width()).arg(tamanio.height());
    auto listo = std::make_shared<bool>(false);
    for (int i = 0; i < 50 && !*listo; ++i) {
        navegador->page()->runJavaScript(QStringLiteral("window.innerWidth+'x'+window.innerHeight"),
            [listo, esperado](const QVariant& v) {
                if (v.toString() == esperado)
                    *listo = true;
            });
        QEventLoop bucle;
        QTimer::singleShot(60, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    QEventLoop bucle;
    QTimer::singleShot(200, &bucle, &QEventLoop::quit);
    bucle.exec();
    QImage imagen = navegador->grab().toImage();
    if (!imagen.isNull() && imagen.size() != tamanio)
        imagen = imagen.scaled(tamanio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return imagen;
}

TWebControl::TWebControl(QWebEngineView* navegador)
    : FWebBrowser(navegador)
{
}

TWebControl::~TWebControl() = default;

void TWebControl::Clear()
{
    FForms.clear();
    FFields.clear();
    FLinks.clear();
}

QVariant TWebControl::ejecutar(const QString& script)
{
    QVariant valor;
    if (FWebBrowser) {
        QWebEnginePage* pagina = FWebBrowser->page();
        esperarRespuesta<QVariant>(
            [&](const std::function<void(const QVariant&)>& respuesta) { pagina->runJavaScript(script, respuesta); }, valor,
            kEsperaMs);
    }
    return valor;
}

void TWebControl::WebFormNames()
{
    const QVariant v = ejecutar(
        QStringLiteral("Array.prototype.map.call(document.forms,function(f){return f.getAttribute('name')||'';})"));
    FForms << v.toStringList();
}

void TWebControl::WebFormFields(const QString&)
{
    const QVariant v = ejecutar(QStringLiteral(
        "(function(){var f=document.forms[0];if(!f)return [];"
        "return Array.prototype.map.call(f.elements,function(e){"
        "return ['INPUT','SELECT','TEXTAREA'].indexOf(e.tagName)>=0?(e.getAttribute('name')||''):(e.id||'');});})()"));
    FFields << v.toStringList();
}

QVariantMap TWebControl::WebFormGet(int form)
{
    return ejecutar(conArgumentos(QStringLiteral("var f=document.forms[a[0]];if(!f)return null;"
                                                 "return {name:f.getAttribute('name')||'',id:f.id,"
                                                 "action:f.action,method:f.method};"),
                        { form }))
        .toMap();
}

QString TWebControl::WebFormFieldValue(int form, const QString& campo)
{
    return ejecutar(conArgumentos(QLatin1String(kCampoDeForm) + QStringLiteral("return e.value;"), { form, campo }))
        .toString();
}

void TWebControl::WebFormSetFieldValue(int form, const QString& campo, const QString& valor)
{
    ejecutar(conArgumentos(QLatin1String(kCampoDeForm) + QStringLiteral("e.value=a[2];return true;"),
        { form, campo, valor }));
}

void TWebControl::WebFormSubmit(int form)
{
    ejecutar(conArgumentos(QStringLiteral("var f=document.forms[a[0]];if(f)f.submit();return true;"), { form }));
}

void TWebControl::WebLinks()
{
    FLinks.clear();
    FLinks << ejecutar(QStringLiteral(
                           "Array.prototype.map.call(document.links,function(l){return l.href;})"))
                  .toStringList();
}

QString TWebControl::WebHTMLCode()
{
    return ejecutar(QStringLiteral("document.body?document.body.innerHTML:''")).toString();
}

QString TWebControl::WebContent()
{
    return ejecutar(QStringLiteral("document.body?document.body.innerText:''")).toString();
}

QPrinter* TWebControl::Impresora()
{
    if (!m_impresora)
        m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_impresora.get();
}

void TWebControl::imprimir(QPrinter* impresora)
{
    if (!FWebBrowser)
        return;
    QEventLoop bucle;
    bool terminado = false;
    const auto c = QObject::connect(FWebBrowser, &QWebEngineView::printFinished, &bucle, [&](bool) {
        terminado = true;
        bucle.quit();
    });
    FWebBrowser->print(impresora);
    // A long page takes its time to lay out; the wait is generous but still has an end.
    esperar([&] { return terminado; }, bucle, 12 * kEsperaMs);
    QObject::disconnect(c);
}

void TWebControl::WebPrintPageSetup()
{
    if (!FWebBrowser)
        return;
    QPageSetupDialog dialogo(Impresora(), FWebBrowser);
    dialogo.exec();
}

void TWebControl::WebPrintPreview()
{
    if (!FWebBrowser)
        return;
    QPrintPreviewDialog vista(Impresora(), FWebBrowser);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [this](QPrinter* p) { imprimir(p); });
    vista.exec();
}

void TWebControl::WebPrintWithDialog()
{
    if (!FWebBrowser)
        return;
    QPrintDialog dialogo(Impresora(), FWebBrowser);
    if (dialogo.exec() == QDialog::Accepted)
        imprimir(Impresora());
}

void TWebControl::WebPrintWithoutDialog()
{
    imprimir(Impresora());
}

void TWebControl::WebSaveAsHTML(const QString& archivo)
{
    const QString falla = QStringLiteral("SaveAs HTML fail!");
    if (!FWebBrowser)
        throw ErrorWebControl(falla.toStdString());
    QString html;
    QWebEnginePage* pagina = FWebBrowser->page();
    if (!esperarRespuesta<QString>(
            [&](const std::function<void(const QString&)>& respuesta) { pagina->toHtml(respuesta); }, html, kEsperaMs))
        throw ErrorWebControl(falla.toStdString());
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit())
        throw ErrorWebControl(falla.toStdString());
}

void TWebControl::WebLoadHTML(const QString& html)
{
    if (!FWebBrowser)
        return;
    const QByteArray datos = html.toUtf8();
    QEventLoop bucle;
    bool terminado = false;
    const auto c = QObject::connect(FWebBrowser, &QWebEngineView::loadFinished, &bucle, [&](bool) {
        terminado = true;
        bucle.quit();
    });
    if (datos.size() <= kMaxContenidoDirecto) {
        FWebBrowser->page()->setContent(datos, QStringLiteral("text/html;charset=UTF-8"));
    } else {
        const QString archivo = EscribirArchivoTemporalPrivado(QStringLiteral("pagina.html"), datos);
        if (archivo.isEmpty()) {
            QObject::disconnect(c);
            return;
        }
        FWebBrowser->setUrl(QUrl::fromLocalFile(archivo));
    }
    esperar([&] { return terminado; }, bucle, 3 * kEsperaMs);
    QObject::disconnect(c);
}

void TWebControl::WebAddHTML(const QString& html)
{
    ejecutar(conArgumentos(
        QStringLiteral("if(document.body)document.body.insertAdjacentHTML('beforeend',a[0]);return true;"), { html }));
}
