#pragma once
// Working on the page an embedded browser holds: its forms and their fields, its links, submitting,
// printing, saving and loading its HTML. Screens that show an agency's or a bank's page create one
// when the page has loaded, fill a field and drop it again.
//
// The page runs in the browser's own process, so every operation sends a short script to it (values
// always JSON-encoded, never pasted into the script's text) and waits, within a bounded local loop,
// for the answer. A page that does not answer in time counts as having nothing: no forms, no
// fields, an empty value.

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <stdexcept>

class QImage;
class QPrinter;
class QSize;
class QWebEngineView;

// The page could not be saved.
class ErrorWebControl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the browser engine ready to start on this workstation; called before the first page is
// created. Run as root, or without a display (the offscreen platform of tests and screenshots), the
// engine cannot use its sandbox or the graphics card and is told so.
void PrepararNavegadorWeb();

// A new embedded browser (the engine prepared first).
QWebEngineView* NuevoNavegadorWeb(QWidget* padre);

// Loads the address into the browser and waits, at most the time given, until it has loaded; false
// when it failed to load or did not finish in time.
bool CargarPaginaWeb(QWebEngineView* navegador, const QUrl& direccion, int msLimite = 30000);

// The page drawn at that size: the browser (taken out of its layout by the caller) is resized, the
// page laid out again at the new size and drawn. Null when nothing could be drawn.
QImage ImagenPaginaWeb(QWebEngineView* navegador, const QSize& tamanio);

class TWebControl {
public:
    // The browser is not owned; it may be null, and then every operation does nothing.
    explicit TWebControl(QWebEngineView* navegador);
    ~TWebControl();
    TWebControl(const TWebControl&) = delete;
    TWebControl& operator=(const TWebControl&) = delete;

    // Empties the three lists.
    void Clear();

    // Appends the name of every form of the page, in page order.
    void WebFormNames();
    // Appends the name of every element of the page's first form: its id, or for INPUT, SELECT and
    // TEXTAREA its name. The argument does not choose the form.
    void WebFormFields(const QString& nombreForm);
    // The form with that number in the page (0 is the first): its name, id, action and method; empty
    // when there is no such form.
    QVariantMap WebFormGet(int form);
    // The value of the named field of the form; empty when the field is not an INPUT, SELECT or
    // TEXTAREA, or does not exist.
    QString WebFormFieldValue(int form, const QString& campo);
    // Writes the value into the named field of the form; nothing when the form has no such field.
    void WebFormSetFieldValue(int form, const QString& campo, const QString& valor);
    void WebFormSubmit(int form);
    // Empties FLinks and fills it with the address of every link of the page.
    void WebLinks();
    // The body's inner HTML and its text.
    QString WebHTMLCode();
    QString WebContent();

    // The page set-up dialog; the choices hold for the control's later prints.
    void WebPrintPageSetup();
    // The print preview of the page.
    void WebPrintPreview();
    // Prints with the print dialog first.
    void WebPrintWithDialog();
    // Prints on the current printer without asking.
    void WebPrintWithoutDialog();
    // The printer the print commands use (tests point it at a file).
    QPrinter* Impresora();

    // Writes the page's HTML into the file (created or overwritten). Throws ErrorWebControl with
    // "SaveAs HTML fail!" when it cannot.
    void WebSaveAsHTML(const QString& archivo);
    // Replaces the page by the given HTML (handed to the page as UTF-8) and waits until it has loaded.
    void WebLoadHTML(const QString& html);
    // Appends the HTML at the end of the page's body.
    void WebAddHTML(const QString& html);

    // The longest wait for an answer of the page.
    static constexpr int kEsperaMs = 10000;

    QWebEngineView* FWebBrowser;
    QStringList FForms;
    QStringList FFields;
    QStringList FLinks;

private:
    // Runs the script in the page and gives its result; an invalid value without a browser or
    // when the page did not answer in time.
    QVariant ejecutar(const QString& script);
    void imprimir(QPrinter* impresora);

    std::unique_ptr<QPrinter> m_impresora;
};
