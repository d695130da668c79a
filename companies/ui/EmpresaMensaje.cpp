#include "EmpresaMensaje.h"

#include "AbrirArchivo.h"
#include "AplicaPermisos.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "EmpresaMensajeDatos.h"
#include "Empresas.h"
#include "Linea.h"
#include "qmkDBGrid.h"
#include "qmkFecha.h"
#include "qmkGrabadorAudio.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"
#include "qmkReporte.h"
#include "qmkResource.h"
#include "qmkString.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

constexpr int kPermisoModificarEmpresa = 14;
const QString kRecursoBase = QStringLiteral("sonidos/WAVBASEREC1.wav");

std::function<QDateTime()>& reloj()
{
    static std::function<QDateTime()> r;
    return r;
}

QDateTime ahora()
{
    return reloj() ? reloj()() : QDateTime::currentDateTime();
}

// "hh:nn:ss" of a span of milliseconds.
QString textoTiempo(qint64 ms)
{
    return QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}

QString codNomEntreComillas(const TREmpresa& e)
{
    return u'"' + CodNomEmpresa(e) + u'"';
}

// A temporary ".wav" name of the session's private folder.
QString temporalWav(const QString& prefijo)
{
    return NombreArchivoTemporal(QDir(CarpetaTemporalPrivada()).filePath(prefijo), QStringLiteral(".wav"));
}

// The "Mensajes" report: creation date and text of every message.
TReporteCompuesto reporteMensajes(const QList<TMensajeEmpresa>& mensajes)
{
    TReporte r;
    r.titulo = QStringLiteral("Mensajes");
    EncabezadoReporte(r);
    r.detalle.alto = 16;
    r.detalle.Agregar(Etiqueta({ 0, 2, 80, 14 }, QStringLiteral("Fecha de Alta :")).Nombre(QStringLiteral("LblFecha")));
    r.detalle.Agregar(Campo({ 80, 2, 120, 14 }, QStringLiteral("FechaAlta"), TFormatoCampo::Fecha)
                          .Nombre(QStringLiteral("FechaAlta")));
    r.detalle.Agregar(Campo({ 0, 18, 0, 14 }, QStringLiteral("Mensaje"), TFormatoCampo::Texto)
                          .Nombre(QStringLiteral("Mensaje"))
                          .Multilinea());
    r.detalle.Agregar(Linea(0, 34, 0));
    qsizetype i = 0;
    auto fuente = FuenteDeFilas({ QStringLiteral("FechaAlta"), QStringLiteral("Mensaje") }, [&](QVariantList& v) {
        if (i >= mensajes.size())
            return false;
        const TMensajeEmpresa& m = mensajes.at(i++);
        v = { m.fechaAlta.date(), m.mensaje };
        return true;
    });
    return ComponerReporte(r, *fuente);
}

class TFrmEmpresaMensaje;
QPointer<TFrmEmpresaMensaje> g_form;

class TFrmEmpresaMensaje : public QDialog {
public:
    TFrmEmpresaMensaje(const TREmpresa& e, bool soloLectura);
    ~TFrmEmpresaMensaje() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    enum class Edicion { Ninguna, Nuevo, Modifica };

    bool enAudio() const { return m_tabs->currentIndex() == 1; }
    bool editando() const { return m_edicion != Edicion::Ninguna; }
    qint64 idAudioActual() const;
    int filaAudioActual() const;

    void leerMensajes(int fila);
    void mostrarMensaje();
    void abrirAudios(int fila);
    void actualizarBotones();

    void nuevo();
    void edita();
    void eliminar();
    void guardar();
    void cancelarEdicion();
    void reproducir();
    void imprimir();
    void aceptar();
    void irA(int fila);

    void grabar();
    void tic();
    void detenerGrabacion();
    void quitarTemporales();

    TREmpresa m_E;
    bool m_soloLectura;
    QList<TMensajeEmpresa> m_mensajes;
    int m_pos = -1;
    Edicion m_edicion = Edicion::Ninguna;

    QAction* m_actAudio;
    QTabWidget* m_tabs;
    QGroupBox* m_grupo;
    QPlainTextEdit* m_memo;
    QPushButton *m_primero, *m_anterior, *m_siguiente, *m_ultimo;
    QTableView* m_grilla;
    QSqlQueryModel* m_audios;
    QWidget* m_panelTiempo;
    QLabel* m_lblTiempo;
    QPushButton* m_btnDetener;
    QPushButton *m_btnNuevo, *m_btnEdita, *m_btnEliminar, *m_btnGuardar, *m_btnCancelarEd, *m_btnReproducir,
        *m_btnImprimir;
    QWidget* m_panelInferior;
    QPushButton *m_btnAceptar, *m_btnCancelar;

    // Recording.
    std::unique_ptr<TGrabadorAudio> m_grabador;
    QTimer m_timer;
    QString m_archivoAudioBase;
    QString m_archivoTmpAudio;
    QDateTime m_horaInicio;
    QDateTime m_marca;
    qint64 m_limiteMsjAudio = kLimiteMsjAudioMs;
};

TFrmEmpresaMensaje::TFrmEmpresaMensaje(const TREmpresa& e, bool soloLectura)
    : QDialog(PropietarioDialogo())
    , m_E(e)
    , m_soloLectura(soloLectura)
{
    setObjectName(QStringLiteral("FrmEmpresaMensaje"));
    setWindowTitle(QStringLiteral("Mensaje Empresa"));
    m_actAudio = new QAction(QStringLiteral("&Reproducir"), this);
    m_actAudio->setObjectName(QStringLiteral("ActEmpresasMensajesAudio"));

    auto* raiz = new QVBoxLayout(this);
    auto* medio = new QHBoxLayout;
    raiz->addLayout(medio, 1);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabsMensajes"));
    medio->addWidget(m_tabs, 1);

    // Text messages, one at a time.
    auto* pagTexto = new QWidget;
    auto* lt = new QVBoxLayout(pagTexto);
    m_grupo = new QGroupBox(pagTexto);
    m_grupo->setObjectName(QStringLiteral("GrpMensaje"));
    auto* lg = new QVBoxLayout(m_grupo);
    m_memo = new QPlainTextEdit(m_grupo);
    m_memo->setObjectName(QStringLiteral("MemoMensaje"));
    m_memo->installEventFilter(this);
    lg->addWidget(m_memo);
    lt->addWidget(m_grupo, 1);
    auto* nav = new QHBoxLayout;
    const auto navegar = [&](const QString& texto, const char* nombre, auto destino) {
        auto* b = new QPushButton(texto, pagTexto);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, destino);
        nav->addWidget(b);
        return b;
    };
    m_primero = navegar(QStringLiteral("|<"), "BtnPrimero", [this] { irA(0); });
    m_anterior = navegar(QStringLiteral("<"), "BtnAnterior", [this] { irA(m_pos - 1); });
    m_siguiente = navegar(QStringLiteral(">"), "BtnSiguiente", [this] { irA(m_pos + 1); });
    m_ultimo = navegar(QStringLiteral(">|"), "BtnUltimo", [this] { irA(int(m_mensajes.size()) - 1); });
    nav->addStretch();
    lt->addLayout(nav);
    m_tabs->addTab(pagTexto, QStringLiteral("Mensajes"));

    // Recordings.
    auto* pagAudio = new QWidget;
    auto* la = new QVBoxLayout(pagAudio);
    m_grilla = new QTableView(pagAudio);
    m_grilla->setObjectName(QStringLiteral("GrillaAudio"));
    m_audios = new QSqlQueryModel(this);
    la->addWidget(m_grilla, 1);
    connect(m_grilla, &QTableView::doubleClicked, this, [this] { reproducir(); });
    m_panelTiempo = new QWidget(pagAudio);
    m_panelTiempo->setObjectName(QStringLiteral("PnlGrabacion"));
    auto* lp = new QHBoxLayout(m_panelTiempo);
    lp->addWidget(new QLabel(QStringLiteral("Grabando :"), m_panelTiempo));
    m_lblTiempo = new QLabel(QStringLiteral("00:00:00"), m_panelTiempo);
    m_lblTiempo->setObjectName(QStringLiteral("LblTiempo"));
    QFont f = m_lblTiempo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    m_lblTiempo->setFont(f);
    lp->addWidget(m_lblTiempo);
    lp->addStretch();
    m_btnDetener = new QPushButton(QStringLiteral("Detiene Grabación"), m_panelTiempo);
    m_btnDetener->setObjectName(QStringLiteral("BtnDetener"));
    m_btnDetener->setAutoDefault(false);
    connect(m_btnDetener, &QPushButton::clicked, this, [this] { detenerGrabacion(); });
    lp->addWidget(m_btnDetener);
    m_panelTiempo->hide();
    la->addWidget(m_panelTiempo);
    m_tabs->addTab(pagAudio, QStringLiteral("Audio"));

    // The edit buttons beside the tabs.
    auto* lateral = new QVBoxLayout;
    medio->addLayout(lateral);
    const auto boton = [&](const QString& texto, const char* nombre, auto accion) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, accion);
        lateral->addWidget(b);
        return b;
    };
    m_btnNuevo = boton(QStringLiteral("&Nuevo [Ins]"), "BtnNuevo", [this] { nuevo(); });
    m_btnEdita = boton(QStringLiteral("&Edita [F4]"), "BtnEdita", [this] { edita(); });
    m_btnEliminar = boton(QStringLiteral("&Eliminar [Sup]"), "BtnEliminar", [this] { eliminar(); });
    m_btnGuardar = boton(QStringLiteral("&Guardar [F2]"), "BtnGuardar", [this] { guardar(); });
    m_btnCancelarEd = boton(QStringLiteral("&Cancelar"), "BtnCancelarEdicion", [this] { cancelarEdicion(); });
    m_btnReproducir = boton(QStringLiteral("&Reproducir"), "BtnReproducir", [this] { reproducir(); });
    m_btnImprimir = boton(QStringLiteral("&Imprimir [F7]"), "BtnImprimir", [this] { imprimir(); });
    lateral->addStretch();

    m_panelInferior = new QWidget(this);
    m_panelInferior->setObjectName(QStringLiteral("PnlBotones"));
    auto* inf = new QHBoxLayout(m_panelInferior);
    inf->setContentsMargins(0, 0, 0, 0);
    inf->addStretch();
    m_btnAceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), m_panelInferior);
    m_btnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), m_panelInferior);
    m_btnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : { m_btnAceptar, m_btnCancelar }) {
        b->setAutoDefault(false);
        inf->addWidget(b);
    }
    connect(m_btnAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(m_btnCancelar, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    raiz->addWidget(m_panelInferior);

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { tic(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { actualizarBotones(); });

    if (m_soloLectura) {
        setWindowTitle(QStringLiteral("Mensajes de la Empresa ") + codNomEntreComillas(m_E));
        for (QPushButton* b : { m_btnNuevo, m_btnEdita, m_btnEliminar, m_btnGuardar, m_btnCancelarEd, m_btnImprimir })
            b->hide();
        m_btnCancelar->hide();
        m_btnAceptar->setText(QStringLiteral("&Aceptar"));
    } else {
        setWindowTitle(QStringLiteral("ABM Mensajes de la Empresa ") + codNomEntreComillas(m_E));
    }

    AplicaPermisosUsuario(this);
    const bool conAudio = EsAccionHabilitada(m_actAudio);
    m_tabs->setTabVisible(1, conAudio);
    m_tabs->setTabEnabled(1, conAudio);
    m_tabs->setCurrentIndex(0);

    leerMensajes(-1);
    RegistrarGrilla(m_grilla, false, m_audios);
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    abrirAudios(-1);
    resize(640, 400);
}

TFrmEmpresaMensaje::~TFrmEmpresaMensaje()
{
    m_timer.stop();
    if (m_grabador)
        m_grabador->detener();
    LiberarGrilla(m_grilla);
    quitarTemporales();
}

void TFrmEmpresaMensaje::quitarTemporales()
{
    for (const QString& archivo : { m_archivoAudioBase, m_archivoTmpAudio })
        if (!archivo.isEmpty() && QFile::exists(archivo))
            QFile::remove(archivo);
}

// ---- Text messages -----------------------------------------------------------------------------

void TFrmEmpresaMensaje::leerMensajes(int fila)
{
    m_mensajes = LeerMensajesEmpresa(m_E.IdEmpresa);
    const int ultima = int(m_mensajes.size()) - 1;
    m_pos = fila < 0 || fila > ultima ? ultima : fila;
    mostrarMensaje();
}

void TFrmEmpresaMensaje::irA(int fila)
{
    if (editando() || m_mensajes.isEmpty())
        return;
    m_pos = qBound(0, fila, int(m_mensajes.size()) - 1);
    mostrarMensaje();
}

void TFrmEmpresaMensaje::mostrarMensaje()
{
    if (m_edicion == Edicion::Nuevo) {
        m_grupo->setTitle(QStringLiteral("Mensajes Nuevo"));
    } else if (m_pos < 0) {
        m_grupo->setTitle(QStringLiteral("Sin mensajes"));
        m_memo->clear();
    } else {
        const TMensajeEmpresa& m = m_mensajes.at(m_pos);
        m_grupo->setTitle(QStringLiteral("Mensaje %1 de %2 - ").arg(m_pos + 1).arg(m_mensajes.size())
            + FechaATexto(true, m.fechaAlta.date()));
        m_memo->setPlainText(m.mensaje);
    }
    actualizarBotones();
}

// ---- Recordings --------------------------------------------------------------------------------

void TFrmEmpresaMensaje::abrirAudios(int fila)
{
    m_audios->setQuery(AbrirMensajesAudioEmpresa(m_E.IdEmpresa));
    m_audios->setHeaderData(1, Qt::Horizontal, QStringLiteral("Fecha"));
    m_audios->setHeaderData(2, Qt::Horizontal, QStringLiteral("Descripción"));
    m_audios->setHeaderData(3, Qt::Horizontal, QStringLiteral("Usuario"));
    // The key stays out of sight; a new query brings its column back.
    m_grilla->setColumnHidden(0, true);
    m_grilla->setColumnWidth(2, 280);
    if (m_grilla->model()) {
        const int filas = m_grilla->model()->rowCount();
        const int elegida = fila < 0 || fila >= filas ? filas - 1 : fila;
        if (elegida >= 0)
            m_grilla->selectRow(elegida);
    }
    actualizarBotones();
}

int TFrmEmpresaMensaje::filaAudioActual() const
{
    return m_grilla->model() ? m_grilla->currentIndex().row() : -1;
}

qint64 TFrmEmpresaMensaje::idAudioActual() const
{
    const int fila = filaAudioActual();
    return fila < 0 ? 0 : m_grilla->model()->index(fila, 0).data().toLongLong();
}

// ---- Buttons -----------------------------------------------------------------------------------

void TFrmEmpresaMensaje::actualizarBotones()
{
    const bool audio = enAudio();
    const bool grabando = m_timer.isActive();
    const bool ed = editando();
    const bool hayAudios = m_grilla->model() && m_grilla->model()->rowCount() > 0;
    const bool hayFilas = audio ? hayAudios : !m_mensajes.isEmpty();
    m_btnNuevo->setEnabled(!ed && !grabando);
    m_btnEdita->setEnabled(!ed && !grabando && hayFilas);
    m_btnEliminar->setEnabled(!ed && !grabando && hayFilas);
    m_btnGuardar->setEnabled(ed);
    m_btnCancelarEd->setEnabled(ed);
    if (!m_soloLectura) {
        m_btnGuardar->setVisible(!audio);
        m_btnCancelarEd->setVisible(!audio);
    }
    m_btnReproducir->setVisible(audio && m_actAudio->isEnabled() && m_actAudio->isVisible());
    m_btnReproducir->setEnabled(hayAudios && !grabando);
    m_btnImprimir->setEnabled(!grabando);
    m_memo->setReadOnly(!ed);
    m_memo->setEnabled(ed);
    QPalette p = m_memo->palette();
    p.setColor(QPalette::Base, ed ? Qt::white : palette().color(QPalette::Window));
    m_memo->setPalette(p);
    for (QPushButton* b : { m_primero, m_anterior, m_siguiente, m_ultimo })
        b->setEnabled(!ed && !m_mensajes.isEmpty());
    m_tabs->tabBar()->setEnabled(!ed && !grabando);
}

void TFrmEmpresaMensaje::nuevo()
{
    if (!m_btnNuevo->isVisible() || !m_btnNuevo->isEnabled())
        return;
    if (enAudio()) {
        grabar();
        return;
    }
    m_edicion = Edicion::Nuevo;
    m_memo->clear();
    mostrarMensaje();
    m_memo->setFocus();
}

void TFrmEmpresaMensaje::edita()
{
    if (!m_btnEdita->isVisible() || !m_btnEdita->isEnabled())
        return;
    if (enAudio()) {
        const qint64 id = idAudioActual();
        if (id == 0)
            return;
        const QString anterior = LeerDescripcionMensajeAudio(id);
        QString texto = anterior;
        if (AbrirLinea(QStringLiteral("Editar descripción del audio"), texto, false) == mrOk && texto != anterior) {
            const int fila = filaAudioActual();
            ModificaDescripcionMensajeAudio(id, texto);
            abrirAudios(fila);
        }
        return;
    }
    if (m_pos < 0)
        return;
    m_edicion = Edicion::Modifica;
    mostrarMensaje();
    m_memo->setFocus();
}

void TFrmEmpresaMensaje::eliminar()
{
    if (!m_btnEliminar->isVisible() || !m_btnEliminar->isEnabled())
        return;
    if (enAudio()) {
        const qint64 id = idAudioActual();
        if (id != 0 && ConfirmaSiNo(QStringLiteral("Eliminar Mensaje Audio?"))) {
            const int fila = filaAudioActual();
            EliminaMensajeAudio(id);
            abrirAudios(fila);
        }
        return;
    }
    if (m_pos >= 0 && ConfirmaSiNo(QStringLiteral("Eliminar Mensaje?"))) {
        EliminaMensajeEmpresa(m_mensajes.at(m_pos).id);
        leerMensajes(m_pos);
    }
}

void TFrmEmpresaMensaje::guardar()
{
    if (!editando()) {
        QDialog::reject();
        return;
    }
    if (!TienePermiso(kPermisoModificarEmpresa, true))
        return;
    const QString texto = m_memo->toPlainText();
    int fila = m_pos;
    if (m_edicion == Edicion::Nuevo) {
        if (InsertaMensajeEmpresa(m_E, texto) == 0)
            return;
        fila = -1;
    } else if (!ModificaMensajeEmpresa(m_mensajes.at(m_pos).id, texto)) {
        return;
    }
    m_edicion = Edicion::Ninguna;
    leerMensajes(fila);
}

void TFrmEmpresaMensaje::cancelarEdicion()
{
    if (!editando())
        return;
    m_edicion = Edicion::Ninguna;
    mostrarMensaje();
}

void TFrmEmpresaMensaje::reproducir()
{
    if (!m_btnReproducir->isVisible() || !m_btnReproducir->isEnabled())
        return;
    const qint64 id = idAudioActual();
    if (id != 0)
        ReproducirAudioMemoria(LeerMensajeAudio(id));
}

void TFrmEmpresaMensaje::imprimir()
{
    if (!m_btnImprimir->isVisible() || !m_btnImprimir->isEnabled())
        return;
    if (ConfirmaSiNo(QStringLiteral("Imprime todos los mensajes?"))) {
        PrevisualizarReporte(reporteMensajes(LeerMensajesEmpresa(m_E.IdEmpresa)), this);
    } else if (m_pos >= 0) {
        PrevisualizarReporte(reporteMensajes(LeerMensajesEmpresa(m_E.IdEmpresa, m_mensajes.at(m_pos).id)), this);
        leerMensajes(-1);
    }
    if (!editando())
        irA(0);
}

void TFrmEmpresaMensaje::aceptar()
{
    if (m_timer.isActive())
        return;
    if (editando()) {
        const bool cambiado = m_edicion == Edicion::Nuevo ? !m_memo->toPlainText().isEmpty()
                                                           : m_memo->toPlainText() != m_mensajes.at(m_pos).mensaje;
        if (cambiado && ConfirmaSiNo(QStringLiteral("Guardar Mensaje?"))) {
            guardar();
            if (editando())
                return;
        } else {
            cancelarEdicion();
        }
    }
    accept();
}

void TFrmEmpresaMensaje::reject()
{
    // Esc first drops a pending edit; a recording is stopped and kept before the form may close.
    if (m_timer.isActive())
        return;
    if (editando()) {
        cancelarEdicion();
        return;
    }
    QDialog::reject();
}

void TFrmEmpresaMensaje::keyPressEvent(QKeyEvent* evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QDialog::keyPressEvent(evento);
        return;
    }
    switch (evento->key()) {
    case Qt::Key_F2:
        if (m_soloLectura)
            aceptar();
        else
            guardar();
        return;
    case Qt::Key_F7:
        imprimir();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        break;
    }
    if (!editando()) {
        switch (evento->key()) {
        case Qt::Key_Insert:
            nuevo();
            return;
        case Qt::Key_Delete:
            eliminar();
            return;
        case Qt::Key_F4:
            edita();
            return;
        case Qt::Key_PageUp:
            irA(m_pos - 1);
            return;
        case Qt::Key_PageDown:
            irA(m_pos + 1);
            return;
        case Qt::Key_Home:
            irA(0);
            return;
        case Qt::Key_End:
            irA(int(m_mensajes.size()) - 1);
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(evento);
}

bool TFrmEmpresaMensaje::eventFilter(QObject* objeto, QEvent* evento)
{
    // While a message is written, F2 and Esc reach the form; every other key is the memo's.
    if (objeto == m_memo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_Escape || tecla == Qt::Key_F7) {
            keyPressEvent(static_cast<QKeyEvent*>(evento));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- Recording ---------------------------------------------------------------------------------

void TFrmEmpresaMensaje::grabar()
{
    try {
        if (m_archivoAudioBase.isEmpty()) {
            m_archivoAudioBase = temporalWav(QStringLiteral("AudioBase"));
            GuardarRecursoEnArchivo(kRecursoBase, m_archivoAudioBase);
        }
    } catch (const std::exception& e) {
        MsjError(QString::fromStdString(e.what()));
        m_archivoAudioBase.clear();
        return;
    }
    m_limiteMsjAudio = kLimiteMsjAudioMs;
    m_grabador = CrearGrabadorAudio();
    if (!m_grabador->abrir(m_archivoAudioBase)) {
        MsjError(m_grabador->error());
        m_grabador.reset();
        return;
    }
    m_panelInferior->setEnabled(false);
    m_lblTiempo->setText(QStringLiteral("00:00:00"));
    m_panelTiempo->show();
    m_horaInicio = ahora();
    m_marca = m_horaInicio;
    m_timer.start();
    actualizarBotones();
    m_btnDetener->setFocus();
    if (!m_grabador->grabar()) {
        m_timer.stop();
        m_panelTiempo->hide();
        m_panelInferior->setEnabled(true);
        MsjError(m_grabador->error());
        m_grabador.reset();
        actualizarBotones();
    }
}

void TFrmEmpresaMensaje::tic()
{
    m_timer.stop();
    m_marca = ahora();
    QApplication::processEvents();
    const qint64 transcurrido = m_horaInicio.msecsTo(m_marca);
    m_lblTiempo->setText(textoTiempo(transcurrido));
    if (transcurrido >= m_limiteMsjAudio) {
        detenerGrabacion();
        MsjInfo(QStringLiteral("Se ha alcanzado el Limite Max de ") + textoTiempo(m_limiteMsjAudio));
        return;
    }
    if (m_grabador)
        m_timer.start();
}

void TFrmEmpresaMensaje::detenerGrabacion()
{
    if (!m_grabador)
        return;
    m_timer.stop();
    m_panelTiempo->hide();
    m_grabador->detener();
    m_archivoTmpAudio = temporalWav(QStringLiteral("MsjAudio"));
    QByteArray wav;
    if (m_grabador->guardar(m_archivoTmpAudio)) {
        QFile f(m_archivoTmpAudio);
        if (f.open(QIODevice::ReadOnly))
            wav = f.readAll();
    } else {
        MsjError(m_grabador->error());
    }
    m_grabador.reset();
    if (!wav.isEmpty())
        InsertaMensajeAudio(m_E, GetUsuarioActivo(), wav);
    QFile::remove(m_archivoTmpAudio);
    m_archivoTmpAudio.clear();
    abrirAudios(-1);
    m_panelInferior->setEnabled(true);
    actualizarBotones();
}

} // namespace

int AbrirEmpresaMensaje(const TREmpresa& E)
{
    if (g_form)
        return 0;
    auto* form = new TFrmEmpresaMensaje(E, false);
    g_form = form;
    return EjecutarYLiberar(form, [](int) {});
}

void MostrarMensajesEmpresa(const TREmpresa& E)
{
    if (g_form || !DtMod || !DtMod->SucursalBool(QStringLiteral("EmiteMensajes")) || !E.TieneMensaje
        || !GetCantMensajesEmpresa(E.IdEmpresa))
        return;
    auto* form = new TFrmEmpresaMensaje(E, true);
    g_form = form;
    EjecutarYLiberar(form, [](int) {});
}

void FijarRelojMensajesAudio(std::function<QDateTime()> r)
{
    reloj() = std::move(r);
}
