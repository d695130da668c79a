#include "qmkGoogleMaps.h"

#include "AbrirArchivo.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkWebControl.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

const QUrl kPaginaMapa(QStringLiteral("qrc:/mapas/mapa.html"));

// A picture file as an address the page can show by itself (the page may not read local files).
QString imagenComoDatos(const QString& archivo)
{
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
        return QString();
    QImageReader lector(archivo);
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return QString();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString json(const QJsonValue& v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    // A bare value: wrapped in an array to encode it, the brackets taken off again.
    const QString t = QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact));
    return t.mid(1, t.size() - 2);
}

// Whether the file lies directly or deeper in the session's private temporary folder. The folder
// the entry sits in is resolved, the entry itself is not: a link there is removed as a link.
bool enCarpetaPrivada(const QString& archivo)
{
    const QString privada = QFileInfo(CarpetaTemporalPrivada()).canonicalFilePath();
    if (privada.isEmpty() || archivo.isEmpty())
        return false;
    const QFileInfo f(archivo);
    const QString carpeta = QFileInfo(f.absolutePath()).canonicalFilePath();
    return !carpeta.isEmpty() && (carpeta == privada || carpeta.startsWith(privada + u'/'));
}

void borrarArchivoTemporal(const QString& archivo)
{
    if (enCarpetaPrivada(archivo) && QFileInfo(archivo).isFile())
        QFile::remove(archivo);
}

// The map's own page: its notes arrive through the console, and links of the information windows
// open in the workstation's browser rather than inside the map.
class PaginaMapa : public QWebEnginePage {
public:
    PaginaMapa(QObject* padre, std::function<void(const QString&)> aviso)
        : QWebEnginePage(padre)
        , m_aviso(std::move(aviso))
    {
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& mensaje, int, const QString& origen) override
    {
        if (origen.startsWith(QLatin1String("qrc:")) && mensaje.startsWith(QLatin1String("nv:")))
            m_aviso(mensaje.mid(3));
    }

    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool principal) override
    {
        if (url.scheme() == QLatin1String("qrc") || url.scheme() == QLatin1String("data") || !principal)
            return true;
        abrirFuera(url);
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType) override
    {
        // A page of its own that only catches the address it is sent to.
        auto* p = new QWebEnginePage(this);
        connect(p, &QWebEnginePage::urlChanged, this, [p](const QUrl& url) {
            abrirFuera(url);
            p->deleteLater();
        });
        return p;
    }

private:
    static void abrirFuera(const QUrl& url)
    {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    }

    std::function<void(const QString&)> m_aviso;
};

class TFrmqmkGoogleMaps : public QDialog {
public:
    TFrmqmkGoogleMaps(const QString& titulo, const TRGoogleMapsMark& inicial, const TARGoogleMapsMarks& marcas)
        : QDialog(nullptr)
        , InicMark(inicial)
        , GMapMarks(marcas.mid(0, kMaxGoogleMapsMarks))
        , m_config(GanchosMapas::configuracion ? GanchosMapas::configuracion() : TRConfigMapas())
    {
        setObjectName(QStringLiteral("FrmqmkGoogleMaps"));
        setWindowTitle(QStringLiteral("GoogleMaps - ") + titulo);
        setWindowFlag(Qt::WindowMaximizeButtonHint);

        auto* arriba = new QHBoxLayout;
        ChkTrafico = new QCheckBox(QStringLiteral("&Trafico"), this);
        ChkTrafico->setObjectName(QStringLiteral("ChkTrafico"));
        ChkClima = new QCheckBox(QStringLiteral("&Clima"), this);
        ChkClima->setObjectName(QStringLiteral("ChkClima"));
        BtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
        BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
        BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
        BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
        for (QPushButton* b : { BtnGuardar, BtnImprimir })
            b->setAutoDefault(false);
        arriba->addWidget(ChkTrafico);
        arriba->addWidget(ChkClima);
        arriba->addStretch();
        arriba->addWidget(BtnGuardar);
        arriba->addWidget(BtnImprimir);

        // The engine starts with the map's own page, so it is prepared first.
        PrepararNavegadorWeb();
        m_pagina = new PaginaMapa(this, [this](const QString& aviso) { alAvisoPagina(aviso); });
        WebBrowser = NuevoNavegadorWeb(this);
        WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
        WebBrowser->setPage(m_pagina);
        WebBrowser->setMinimumSize(400, 300);

        MemoMensajes = new QPlainTextEdit(this);
        MemoMensajes->setObjectName(QStringLiteral("MemoMensajes"));
        MemoMensajes->setReadOnly(true);
        MemoMensajes->setMaximumHeight(90);
        MemoMensajes->setVisible(false);

        StatusBar = new QStatusBar(this);
        StatusBar->setSizeGripEnabled(false);
        for (int i = 0; i < 2; ++i) {
            m_panel[i] = new QLabel(StatusBar);
            m_panel[i]->setObjectName(QStringLiteral("PnlEstado%1").arg(i));
            m_panel[i]->setMinimumWidth(i == 0 ? 220 : 300);
            StatusBar->addWidget(m_panel[i], i);
        }

        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->setContentsMargins(4, 4, 4, 0);
        cuerpo->addLayout(arriba);
        cuerpo->addWidget(WebBrowser, 1);
        cuerpo->addWidget(MemoMensajes);
        cuerpo->addWidget(StatusBar);

        ChkTrafico->setEnabled(!m_config.trafico.trimmed().isEmpty());
        ChkClima->setEnabled(!m_config.clima.trimmed().isEmpty());
        connect(ChkTrafico, &QCheckBox::toggled, this, [this](bool v) { capa(QStringLiteral("trafico"), v); });
        connect(ChkClima, &QCheckBox::toggled, this, [this](bool v) { capa(QStringLiteral("clima"), v); });
        connect(BtnGuardar, &QPushButton::clicked, this, [this] { guardar(); });
        connect(BtnImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(WebBrowser, &QWebEngineView::loadFinished, this, [this](bool ok) { alCargar(ok); });

        resize(900, 640);
        m_contador = 1;
        WebBrowser->setUrl(kPaginaMapa);
    }

    TRGoogleMapsMark InicMark;
    TARGoogleMapsMarks GMapMarks;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void js(const QString& script) { WebBrowser->page()->runJavaScript(script); }

    void listar(const QString& mensaje)
    {
        MemoMensajes->setVisible(true);
        MemoMensajes->appendPlainText(QStringLiteral("• ") + mensaje);
    }

    void alAvisoPagina(const QString& aviso)
    {
        if (aviso == QLatin1String("sin-mosaicos")) {
            m_panel[0]->setText(QStringLiteral("Sin conexión con el proveedor de mapas"));
            listar(QStringLiteral("No se pudo obtener el mapa del proveedor: verifique la conexión a Internet."));
        }
    }

    void alCargar(bool ok)
    {
        if (m_contador != 1)
            return;
        m_contador = 2;
        if (!ok) {
            m_panel[0]->setText(QStringLiteral("No se pudo cargar el mapa"));
            terminar();
            return;
        }
        m_panel[0]->setText(QStringLiteral("Conectando a GoogleMaps..."));
        QJsonObject c;
        c[QStringLiteral("zoom")] = 12;
        c[QStringLiteral("mosaicos")] = m_config.mosaicos.trimmed();
        c[QStringLiteral("atribucion")] = m_config.atribucion.trimmed();
        c[QStringLiteral("trafico")] = m_config.trafico.trimmed();
        c[QStringLiteral("clima")] = m_config.clima.trimmed();
        js(QStringLiteral("nvIniciar(%1);").arg(json(c)));
        m_contador = 3;
        if (m_config.mosaicos.trimmed().isEmpty()) {
            m_panel[0]->setText(QStringLiteral("Sin proveedor de mapas"));
            listar(QStringLiteral("No hay un proveedor de mapas configurado (sección [Mapas] del archivo INI): "
                                  "el mapa se muestra sin fondo."));
        } else {
            m_panel[0]->setText(QStringLiteral("Conectado a GoogleMaps"));
        }
        m_geocodificador = NuevoGeocodificador(m_config);
        if (!m_geocodificador) {
            listar(QStringLiteral("No hay un servicio de búsqueda de direcciones configurado (sección [Mapas] del "
                                  "archivo INI): los domicilios no se pueden ubicar en el mapa."));
            terminar();
            return;
        }
        m_siguiente = -1;
        programarSiguiente();
    }

    // The marks are placed one at a time from the event loop, so the form stays alive (and can be
    // closed) while a slow service answers, and the provider's pace is kept.
    void programarSiguiente()
    {
        // Marks without a street are skipped, the start mark too.
        if (m_siguiente < 0 && InicMark.Direccion.isEmpty())
            m_siguiente = 0;
        while (m_siguiente >= 0 && m_siguiente < GMapMarks.size() && GMapMarks[m_siguiente].Direccion.isEmpty())
            ++m_siguiente;
        if (m_siguiente >= GMapMarks.size()) {
            terminar();
            return;
        }
        const TRGoogleMapsMark& m = m_siguiente < 0 ? InicMark : GMapMarks[m_siguiente];
        m_panel[1]->setText(QStringLiteral("Localizando ") + m.Direccion + QStringLiteral("..."));
        QTimer::singleShot(qMax(1, m_geocodificador->esperaProximaMs()), this, [this] { ubicarSiguiente(); });
    }

    void ubicarSiguiente()
    {
        const bool inicial = m_siguiente < 0;
        TRGoogleMapsMark& m = inicial ? InicMark : GMapMarks[m_siguiente];
        const QString consulta = ConsultaDireccionMarca(m);
        const TRGeocodificacion r = m_geocodificador->geocodificar(consulta);
        const QString separador = inicial ? QStringLiteral(" : ") : QStringLiteral(" ");
        if (r.estado == TEstadoGeocodificacion::Error && !r.error.isEmpty()) {
            // The service is not there: the remaining addresses would only fail one by one.
            listar(QStringLiteral("No se pudo consultar el servicio de búsqueda de direcciones : ") + r.error);
            terminar();
            return;
        }
        if (r.estado != TEstadoGeocodificacion::Ok) {
            listar(QStringLiteral("No se a encontrado el domicilio") + separador + consulta);
        } else {
            if (r.cantidad > 1)
                listar(QStringLiteral("Se han encontrado mas de un domicilio") + separador + consulta);
            if (inicial || r.cantidad == 1) {
                m.Latitud = r.latitud;
                m.Longitud = r.longitud;
                if (inicial)
                    js(QStringLiteral("nvCentrar(%1,%2);").arg(json(m.Latitud), json(m.Longitud)));
                agregarMarca(m, inicial);
            }
        }
        ++m_siguiente;
        programarSiguiente();
    }

    void agregarMarca(const TRGoogleMapsMark& m, bool inicial)
    {
        QJsonObject o;
        o[QStringLiteral("lat")] = m.Latitud;
        o[QStringLiteral("lon")] = m.Longitud;
        o[QStringLiteral("titulo")] = m.Titulo;
        o[QStringLiteral("animada")] = m.MarkAnimado;
        o[QStringLiteral("html")] = VentanaInformacionMarca(m, imagenComoDatos(m.MarkImagePath));
        if (inicial)
            o[QStringLiteral("icono")] = imagenComoDatos(m.MarkIconPath);
        js(QStringLiteral("nvAgregarMarca(%1);").arg(json(o)));
    }

    void terminar()
    {
        js(QStringLiteral("if(window.nv&&nv.mapa)nvMostrarTodas();"));
        m_panel[1]->clear();
        setProperty("ubicacionTerminada", true);
    }

    void capa(const QString& nombre, bool visible)
    {
        js(QStringLiteral("if(window.nv&&nv.mapa)nvCapa(%1,%2);").arg(json(nombre), json(visible)));
    }

    QImage vista() const { return WebBrowser->grab().toImage(); }

    void guardar()
    {
        QString archivo = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar"), QString(),
            QStringLiteral("Jpg file (*.jpg)"));
        if (archivo.isEmpty())
            return;
        if (QFileInfo(archivo).suffix().isEmpty())
            archivo += QStringLiteral(".jpg");
        try {
            GuardarJPEG(vista(), archivo, 90);
        } catch (const ErrorImagen& e) {
            MsjError(QString::fromUtf8(e.what()));
        }
    }

    void imprimir()
    {
        QPrinter impresora(QPrinter::HighResolution);
        QPrintDialog dialogo(&impresora, this);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        const QImage imagen = vista();
        QPainter p(&impresora);
        const QRect pagina = p.viewport();
        QSize tamanio = imagen.size();
        tamanio.scale(pagina.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(pagina.topLeft(), tamanio), imagen);
    }

    QCheckBox* ChkTrafico;
    QCheckBox* ChkClima;
    QPushButton* BtnGuardar;
    QPushButton* BtnImprimir;
    QWebEngineView* WebBrowser;
    PaginaMapa* m_pagina;
    QPlainTextEdit* MemoMensajes;
    QStatusBar* StatusBar;
    QLabel* m_panel[2];
    TRConfigMapas m_config;
    std::unique_ptr<TGeocodificador> m_geocodificador;
    int m_contador = 0;
    int m_siguiente = -1;
};

QPointer<TFrmqmkGoogleMaps> FrmqmkGoogleMaps;

} // namespace

int AbrirQmkGoogleMaps(const QString& titulo, const TRGoogleMapsMark& inicMark, const TARGoogleMapsMarks& marcas)
{
    if (FrmqmkGoogleMaps) {
        MsjInfo(FrmqmkGoogleMaps->windowTitle() + QStringLiteral(", ya se encuentra abierto"));
        return mrCancel;
    }
    FrmqmkGoogleMaps = new TFrmqmkGoogleMaps(titulo, inicMark, marcas);
    QPointer<TFrmqmkGoogleMaps> f = FrmqmkGoogleMaps;
    const int resultado = f->exec() == QDialog::Accepted ? mrOk : mrCancel;
    delete f;
    // The caller's temporary pictures go once the map is closed; only files of the session's private
    // folder, whatever else a mark may name.
    borrarArchivoTemporal(inicMark.MarkIconPath);
    borrarArchivoTemporal(inicMark.MarkImagePath);
    for (const TRGoogleMapsMark& m : marcas) {
        borrarArchivoTemporal(m.MarkIconPath);
        borrarArchivoTemporal(m.MarkImagePath);
    }
    return resultado;
}
