/*
 * Asks for a connection profile, database, user and password in a modal dialog and opens the data
 * module's connection with them; MCChkUsr is the exception and only hands the typed user and
 * password back. MuestraConexion builds the dialog, runs InicializaDialogo to set it up for the
 * mode, and copies the user record out if the dialog was accepted. Choosing a profile always
 * reloads its users, so the profile must be settled before a user is selected. The profile and
 * user boxes share row numbers with m_conexiones and m_usuarios, and the code relies on those
 * staying in step. RegistrarConexion plugs two of the modes into the start-up slots.
 */
#include "FrmConexion.h"

#include "ArchivoConexiones.h"
#include "DtMod.h"
#include "FrmConexionesABM.h"
#include "IniciarSistema.h"
#include "ServerPort.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// A slot that takes none of the signal's arguments, with errors going to the application handler.
template <class F> auto sinArgumentos(F f)
{
    // The functor is copied into the returned lambda, so it outlives the call to connect. Without
    // parameters the lambda also fits signals such as clicked(bool), whose argument Qt then drops.
    return [f]() { EjecutaProtegido(f); };
}

// The password box takes letters A to Z and a to z, digits and "@"; editing and moving keys pass.
bool esTeclaDeClave(const QKeyEvent* tecla)
{
    // Paste has to be tested first: Ctrl+V carries a control character or no text, so the rules
    // below would let it pass.
    if (tecla->matches(QKeySequence::Paste))
        return false;
    const QString texto = tecla->text();
    // Arrows, Home, function keys and bare modifiers carry no text.
    if (texto.isEmpty())
        return true;
    const QChar c = texto.at(0);
    // Control characters pass, among them Backspace (0x08), Tab (0x09), Enter (0x0d) and Delete
    // (0x7f). Space is 0x20, so it goes on to the last test and is refused.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return true;
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'@';
}

// One dialog for all the modes. The constructor only creates controls and timers;
// InicializaDialogo must run before exec, because it fills the lists and enables what the mode
// allows.
class TFrmConexion : public QDialog {
public:
    TFrmConexion(TModoConexion modo, const TRUsuario& usuario)
        : MConexion(modo)
        , UsuarioInterface(usuario)
        , m_archivo(QStringLiteral("Conexion.ArchivoConexiones"))
    {
        setObjectName(QStringLiteral("FrmConexion"));
        setWindowTitle(QStringLiteral("Conexión"));
        // With CustomizeWindowHint only the title is asked for, so the frame gets no close button
        // and the user leaves through "&Salir" or Esc.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        crearControles();
        crearTimers();
    }

    void InicializaDialogo();

    TModoConexion MConexion;
    // Working copy of the caller's record. ConectaDB writes to it, and MuestraConexion copies it
    // back only on acceptance, so a cancelled dialog leaves the caller's user as it was.
    TRUsuario UsuarioInterface;
    // Attempts left. ConectaDB lowers it just before each real connection attempt, so a missing
    // field or parameters that can't be built cost nothing.
    quint8 FRetries = 3;

protected:
    // Centres on the primary screen's available area, which leaves out taskbars. With an area of
    // 1920x1040 at the origin and a 420x300 dialog, the centres are (959,519) and (209,149), so it
    // moves to (750,370).
    void showEvent(QShowEvent* evento) override
    {
        QDialog::showEvent(evento);
        if (const QScreen* pantalla = QGuiApplication::primaryScreen())
            move(pantalla->availableGeometry().center() - rect().center());
        alFrente();
        // Focus is set from the event loop, once the show has finished and the window can take it.
        QTimer::singleShot(0, this, [this] { enfocar(); });
        // Start-up timing (bench/bench_inicio.sh): the moment the dialog is on screen, then leave.
        if (qEnvironmentVariableIsSet("NV_MEDIR_INICIO")) {
            std::printf("dialogo-login %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
            // Posted instead of called, so the dialog closes from the event loop and not in the
            // middle of its own showEvent.
            QTimer::singleShot(0, this, [this] { reject(); });
        }
    }

    // Returning true swallows the key before the password box sees it. Other objects and events go
    // on to the base class.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == txtClave && evento->type() == QEvent::KeyPress
            && !esTeclaDeClave(static_cast<QKeyEvent*>(evento)))
            return true;
        return QDialog::eventFilter(objeto, evento);
    }

private:
    void crearControles();
    void crearTimers();
    void alFrente()
    {
        raise();
        activateWindow();
    }
    void enfocar();
    void cargarConexiones();
    void CargaListaConexiones();
    void CargaListaUsuarios();
    void elegirConexion(int indice);
    bool seleccionarConexionId(int idConexion);
    void seleccionarUltimoUsuario();
    void seleccionarConexionActual();
    void administrarConexiones();
    void olvidarUsuario();
    void conectar();
    bool ConectaDB();
    TRConexion conexionActual() const;

    QLabel* JvlblNomSistema;
    QLabel* JvLblVersion;
    QLabel* JvlblWeb;
    QLabel* m_lblConexiones;
    QComboBox* cxCboBxCnx;
    QToolButton* JvXPBtnCnx;
    QLabel* m_lblDB;
    QLineEdit* cxEditDB;
    QComboBox* cxCboBxUsers;
    QToolButton* JvXPBtnClear;
    QLineEdit* txtClave;
    QCheckBox* ChkBoxGuardaUsrPsw;
    QPushButton* JvXPBtnServer;
    QPushButton* JvXPBtnConectar;
    QPushButton* JvXPBtnCancel;
    QTimer* TimerFront;
    QTimer* TmNoConection;
    QTimer* TmAutoConnect;

    TArchivoConexiones m_archivo;
    // Same order as the rows of cxCboBxCnx: a row number there is an index here. Whoever reloads
    // this list must call CargaListaConexiones afterwards.
    QList<TRConexion> m_conexiones;
    // Users of the selected profile, in the same order as the first rows of cxCboBxUsers.
    QList<TRConexionUsuario> m_usuarios;
    // The connection in use when the dialog opened (changing the user keeps it when no profile
    // matches it).
    QString m_servidorActual;
    QString m_puertoActual;
    QString m_baseActual;
    // Set when a change of user found no profile for the open connection. ConectaDB then takes
    // server and port from the values kept above instead of from a profile.
    bool m_conexionActualSinPerfil = false;
};

void TFrmConexion::crearControles()
{
    auto* banda = new QFrame(this);
    banda->setObjectName(QStringLiteral("BandaTitulo"));
    // Without this the frame would not paint the Window colour set on its palette.
    banda->setAutoFillBackground(true);
    QPalette paleta = banda->palette();
    paleta.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    paleta.setColor(QPalette::WindowText, Qt::white);
    banda->setPalette(paleta);
    JvlblNomSistema = new QLabel(banda);
    JvlblNomSistema->setObjectName(QStringLiteral("JvlblNomSistema"));
    QFont grande = JvlblNomSistema->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    JvlblNomSistema->setFont(grande);
    JvLblVersion = new QLabel(banda);
    JvLblVersion->setObjectName(QStringLiteral("JvLblVersion"));
    JvlblWeb = new QLabel(banda);
    JvlblWeb->setObjectName(QStringLiteral("JvlblWeb"));
    JvlblWeb->setOpenExternalLinks(true);
    auto* filaBanda = new QHBoxLayout(banda);
    filaBanda->addWidget(JvlblNomSistema);
    filaBanda->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(JvLblVersion, 0, Qt::AlignRight);
    derecha->addWidget(JvlblWeb, 0, Qt::AlignRight);
    filaBanda->addLayout(derecha);

    cxCboBxCnx = new QComboBox(this);
    cxCboBxCnx->setObjectName(QStringLiteral("cxCboBxCnx"));
    cxCboBxCnx->setMinimumWidth(200);
    JvXPBtnCnx = new QToolButton(this);
    JvXPBtnCnx->setObjectName(QStringLiteral("JvXPBtnCnx"));
    JvXPBtnCnx->setText(QStringLiteral("..."));
    JvXPBtnCnx->setToolTip(QStringLiteral("Administrar Conexiones"));
    cxEditDB = new QLineEdit(this);
    cxEditDB->setObjectName(QStringLiteral("cxEditDB"));
    cxEditDB->setMaxLength(50);
    cxCboBxUsers = new QComboBox(this);
    cxCboBxUsers->setObjectName(QStringLiteral("cxCboBxUsers"));
    cxCboBxUsers->setEditable(true);
    // A typed name must not become a new row, or the rows would no longer match m_usuarios.
    cxCboBxUsers->setInsertPolicy(QComboBox::NoInsert);
    JvXPBtnClear = new QToolButton(this);
    JvXPBtnClear->setObjectName(QStringLiteral("JvXPBtnClear"));
    JvXPBtnClear->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    txtClave = new QLineEdit(this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    txtClave->setEchoMode(QLineEdit::Password);
    txtClave->setMaxLength(60);
    // The validator backs up the event filter: it judges the whole text, so it also covers input
    // that doesn't arrive as a key press. An empty password is valid.
    txtClave->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9@]*")), txtClave));
    txtClave->setContextMenuPolicy(Qt::NoContextMenu);
    txtClave->installEventFilter(this);
    ChkBoxGuardaUsrPsw = new QCheckBox(QStringLiteral("&Guardar Usuario"), this);
    ChkBoxGuardaUsrPsw->setObjectName(QStringLiteral("ChkBoxGuardaUsrPsw"));

    auto* filaConexion = new QHBoxLayout;
    filaConexion->addWidget(cxCboBxCnx, 1);
    filaConexion->addWidget(JvXPBtnCnx);
    auto* filaUsuario = new QHBoxLayout;
    filaUsuario->addWidget(cxCboBxUsers, 1);
    filaUsuario->addWidget(JvXPBtnClear);
    auto* campos = new QFormLayout;
    m_lblConexiones = new QLabel(QStringLiteral("Conexiones"), this);
    m_lblDB = new QLabel(QStringLiteral("Base de Datos"), this);
    auto* lblUsuario = new QLabel(QStringLiteral("&Usuario"), this);
    // The buddy is what makes the "&Usuario" mnemonic move the focus to the user box.
    lblUsuario->setBuddy(cxCboBxUsers);
    campos->addRow(m_lblConexiones, filaConexion);
    campos->addRow(m_lblDB, cxEditDB);
    campos->addRow(lblUsuario, filaUsuario);
    campos->addRow(QStringLiteral("Contraseña"), txtClave);
    campos->addRow(QString(), ChkBoxGuardaUsrPsw);

    JvXPBtnServer = new QPushButton(QStringLiteral("Default Ser&ver"), this);
    JvXPBtnServer->setObjectName(QStringLiteral("JvXPBtnServer"));
    // Push buttons in a dialog are auto-default, and one with the focus would take Enter. Turning
    // that off here and on "&Salir" leaves Enter to "&Conectar".
    JvXPBtnServer->setAutoDefault(false);
    JvXPBtnServer->hide();
    JvXPBtnConectar = new QPushButton(QStringLiteral("&Conectar"), this);
    JvXPBtnConectar->setObjectName(QStringLiteral("JvXPBtnConectar"));
    JvXPBtnConectar->setDefault(true);
    JvXPBtnCancel = new QPushButton(QStringLiteral("&Salir"), this);
    JvXPBtnCancel->setObjectName(QStringLiteral("JvXPBtnCancel"));
    JvXPBtnCancel->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(JvXPBtnServer);
    botones->addStretch();
    botones->addWidget(JvXPBtnConectar);
    botones->addWidget(JvXPBtnCancel);

    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(12, 8, 12, 12);
    cuerpo->addLayout(campos);
    cuerpo->addLayout(botones);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(banda);
    todo->addLayout(cuerpo);
    const QList<QWidget*> orden { cxCboBxCnx, cxEditDB, cxCboBxUsers, txtClave, ChkBoxGuardaUsrPsw,
        JvXPBtnConectar, JvXPBtnCancel };
    // Links each widget to the one before it, so tabbing follows the order of the list.
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));

    // activated fires only when the user picks a row, so the setCurrentIndex inside elegirConexion
    // doesn't call this slot again.
    connect(cxCboBxCnx, &QComboBox::activated, this,
        [this](int i) { EjecutaProtegido([&] { elegirConexion(i); }); });
    connect(JvXPBtnCnx, &QToolButton::clicked, this, sinArgumentos([this] { administrarConexiones(); }));
    connect(JvXPBtnClear, &QToolButton::clicked, this, sinArgumentos([this] { olvidarUsuario(); }));
    connect(JvXPBtnConectar, &QPushButton::clicked, this, sinArgumentos([this] { conectar(); }));
    connect(JvXPBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(JvXPBtnServer, &QPushButton::clicked, this, sinArgumentos([] { AbrirServerPort(); }));
    // Ctrl+F7 reveals the "Default Ser&ver" button and F7 hides it. It starts hidden except in
    // MCConectarMySql.
    auto* verServidor = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7), this);
    connect(verServidor, &QShortcut::activated, JvXPBtnServer, &QWidget::show);
    auto* ocultarServidor = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(ocultarServidor, &QShortcut::activated, JvXPBtnServer, &QWidget::hide);
}

void TFrmConexion::crearTimers()
{
    TimerFront = new QTimer(this);
    TimerFront->setObjectName(QStringLiteral("TimerFront"));
    // Brings the dialog back to the front every four seconds for as long as it exists.
    TimerFront->setInterval(4000);
    connect(TimerFront, &QTimer::timeout, this, [this] { alFrente(); });
    TimerFront->start();
    // Nobody stays at the login for ever: a minute after it opened the dialog gives up.
    TmNoConection = new QTimer(this);
    TmNoConection->setObjectName(QStringLiteral("TmNoConection"));
    TmNoConection->setInterval(60000);
    // Runs once and is never restarted, so neither typing nor a failed attempt extends the minute.
    TmNoConection->setSingleShot(true);
    connect(TmNoConection, &QTimer::timeout, this, [this] { reject(); });
    TmNoConection->start();
    TmAutoConnect = new QTimer(this);
    TmAutoConnect->setObjectName(QStringLiteral("TmAutoConnect"));
    TmAutoConnect->setInterval(5000);
    TmAutoConnect->setSingleShot(true);
    // Only connected here. InicializaDialogo decides whether to start it, and conectar stops it,
    // so pressing the button within the five seconds doesn't lead to a second attempt.
    connect(TmAutoConnect, &QTimer::timeout, this, sinArgumentos([this] { conectar(); }));
}

// Prepares texts, lists and enabled controls for the mode. The order inside each case matters:
// loading or choosing a profile refills the user box, which would undo an earlier choice of user.
void TFrmConexion::InicializaDialogo()
{
    JvlblNomSistema->setText(TZTWinReg::Producto + QStringLiteral(" Cloud"));
    const QString version = GetVersionExe();
    JvLblVersion->setText(QStringLiteral("v") + version);
    JvLblVersion->setVisible(!version.isEmpty());
    const QString web = QCoreApplication::organizationDomain();
    JvlblWeb->setText(
        QStringLiteral("<a href=\"https://%1\" style=\"color:white\">%1</a>").arg(web.toHtmlEscaped()));
    JvlblWeb->setVisible(!web.isEmpty());
    FRetries = 3;

    switch (MConexion) {
    case MCConectar:
    case MCCambiarConexion:
        setWindowTitle(QStringLiteral("Login"));
        cargarConexiones();
        // The last profile used replaces the first one, which cargarConexiones selected. If its
        // name is no longer in the list, the first stays.
        if (ZtWinReg) {
            const QString ultima = ZtWinReg->WRegGetLstConection();
            if (!ultima.isEmpty()) {
                const int i = cxCboBxCnx->findText(ultima);
                if (i >= 0)
                    elegirConexion(i);
            }
        }
        seleccionarUltimoUsuario();
        break;
    case MCCambiarUsr:
    case MCChkUsr:
        setWindowTitle(MConexion == MCChkUsr ? QStringLiteral("Confirmar usuario")
                                             : QStringLiteral("Cambiar de usuario"));
        // Starts from a blank record so that nothing of the caller's current user mixes with the
        // one being confirmed.
        if (MConexion == MCChkUsr)
            LimpiaRUsuario(UsuarioInterface);
        // In these modes the connection is fixed and only the user may change.
        for (QWidget* w :
            std::initializer_list<QWidget*> { m_lblConexiones, cxCboBxCnx, JvXPBtnCnx, m_lblDB, cxEditDB })
            w->setEnabled(false);
        cargarConexiones();
        cxCboBxCnx->setEnabled(false);
        seleccionarConexionActual();
        // Drops the user that loading the list preselected. The last user is then offered if the
        // profile lists that name; otherwise the box stays empty.
        cxCboBxUsers->setCurrentIndex(-1);
        cxCboBxUsers->clearEditText();
        txtClave->clear();
        seleccionarUltimoUsuario();
        break;
    case MCConectarMySql:
        LimpiaRUsuario(UsuarioInterface);
        setWindowTitle(QStringLiteral("Login to MySql Server"));
        JvlblNomSistema->setText(QStringLiteral("MySql"));
        for (QWidget* w : std::initializer_list<QWidget*> { m_lblConexiones, cxCboBxCnx, m_lblDB, cxEditDB,
                 JvXPBtnCnx, JvXPBtnClear, ChkBoxGuardaUsrPsw })
            w->setEnabled(false);
        // No profiles are loaded in this mode. The text keeps ConectaDB from stopping at its check
        // for an empty database.
        cxEditDB->setText(QStringLiteral("MySql"));
        cxCboBxUsers->clearEditText();
        txtClave->clear();
        JvXPBtnServer->show();
        break;
    }
    ChkBoxGuardaUsrPsw->setChecked(true);
    adjustSize();
    // Fixed only after the texts and the visible buttons are final, since the size hint depends on
    // them. The width is at least 420.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    // A development aid: under a debugger, a local profile connects by itself.
    if (MConexion != MCChkUsr && EjecutaEnDepurador()
        && conexionActual().Server.toLower() == QStringLiteral("localhost"))
        TmAutoConnect->start();
}

void TFrmConexion::enfocar()
{
    // The connection can't be changed in these modes, so the focus goes straight to the user, even
    // when one is already filled in.
    if (MConexion == MCCambiarUsr || MConexion == MCChkUsr || MConexion == MCConectarMySql) {
        cxCboBxUsers->setFocus();
        return;
    }
    // Otherwise the focus goes to the first empty field in the order profile, database, user, and
    // to the password when all three are filled. A profile box disabled for lack of profiles is
    // passed over.
    if (cxCboBxCnx->currentText().isEmpty() && cxCboBxCnx->isEnabled())
        cxCboBxCnx->setFocus();
    else if (cxEditDB->text().isEmpty())
        cxEditDB->setFocus();
    else if (cxCboBxUsers->currentText().isEmpty())
        cxCboBxUsers->setFocus();
    else
        txtClave->setFocus();
}

// Reads the profiles and then fills the box. While there are none it keeps opening the profile
// manager, until a profile exists, the manager is closed without mrOk or the file can't be opened;
// the login then goes on with an empty list.
void TFrmConexion::cargarConexiones()
{
    if (m_archivo.AbreArchivoConexiones()) {
        m_conexiones = m_archivo.Conexiones(true);
        // A workstation without profiles for this installation is asked for one first.
        while (m_conexiones.isEmpty()) {
            int id = 0;
            if (AbrirConexionesABM(id) != mrOk)
                break;
            if (!m_archivo.AbreArchivoConexiones())
                break;
            m_conexiones = m_archivo.Conexiones(true);
        }
    } else {
        m_conexiones.clear();
    }
    CargaListaConexiones();
}

void TFrmConexion::CargaListaConexiones()
{
    cxCboBxCnx->clear();
    cxCboBxCnx->setEnabled(
        (MConexion == MCConectar || MConexion == MCCambiarConexion) && !m_conexiones.isEmpty());
    for (const TRConexion& c : std::as_const(m_conexiones))
        cxCboBxCnx->addItem(c.Conexion);
    // Selects the first profile. With none, -1 skips the selection but still refreshes the user
    // list.
    elegirConexion(m_conexiones.isEmpty() ? -1 : 0);
}

// The box must move to the new row before the users are loaded, because CargaListaUsuarios finds
// the profile through the current row. An index out of range leaves profile and database text
// alone.
void TFrmConexion::elegirConexion(int indice)
{
    if (indice >= 0 && indice < m_conexiones.size()) {
        cxCboBxCnx->setCurrentIndex(indice);
        cxEditDB->setText(m_conexiones.at(indice).DB);
    }
    CargaListaUsuarios();
}

TRConexion TFrmConexion::conexionActual() const
{
    const int i = cxCboBxCnx->currentIndex();
    // With no row selected the result is a default TRConexion, so callers needn't test for a
    // missing profile.
    return i >= 0 && i < m_conexiones.size() ? m_conexiones.at(i) : TRConexion();
}

void TFrmConexion::CargaListaUsuarios()
{
    m_usuarios = m_archivo.Usuarios(conexionActual().Id_Conexion);
    const QSignalBlocker bloqueo(cxCboBxUsers);
    cxCboBxUsers->clear();
    for (const TRConexionUsuario& u : std::as_const(m_usuarios))
        cxCboBxUsers->addItem(u.Usuario);
    cxCboBxUsers->setCurrentIndex(m_usuarios.isEmpty() ? -1 : 0);
}

// Returns false when the id isn't in the list and leaves the current selection untouched.
bool TFrmConexion::seleccionarConexionId(int idConexion)
{
    for (int i = 0; i < m_conexiones.size(); ++i) {
        if (m_conexiones.at(i).Id_Conexion == idConexion) {
            elegirConexion(i);
            return true;
        }
    }
    return false;
}

void TFrmConexion::seleccionarUltimoUsuario()
{
    if (!ZtWinReg)
        return;
    const QString ultimo = ZtWinReg->WRegGetLstUsuario();
    if (ultimo.isEmpty())
        return;
    // findText compares exactly, including case. A name the profile doesn't list changes nothing.
    const int i = cxCboBxUsers->findText(ultimo);
    if (i >= 0)
        cxCboBxUsers->setCurrentIndex(i);
}

// The profile of the connection in use: same database, server and port.
void TFrmConexion::seleccionarConexionActual()
{
    const QSqlDatabase db = DtMod ? DtMod->MyConnection() : QSqlDatabase();
    ServidorDeConexion(db, m_servidorActual, m_puertoActual);
    m_baseActual = db.databaseName().toLower();
    const QString prefijo = ArmaPrefijoDB();
    // Profiles are compared without the installation's prefix: with a prefix "abc_", an open
    // database "abc_ventas" matches a profile whose DB is "Ventas", since both sides are in lower
    // case.
    const QString sinPrefijo
        = m_baseActual.startsWith(prefijo) ? m_baseActual.mid(prefijo.size()) : m_baseActual;
    const QString servidorDefecto = ZtWinReg ? ZtWinReg->WRegGetDefServer() : QString();
    const QString puertoDefecto = ZtWinReg ? ZtWinReg->WRegGetDefPort() : QString();
    for (int i = 0; i < m_conexiones.size(); ++i) {
        const TRConexion& c = m_conexiones.at(i);
        // A profile with an empty server or port stands for the workstation's defaults, so these
        // are filled in before comparing.
        const QString servidor = c.Server.isEmpty() ? servidorDefecto : c.Server;
        const QString puerto = c.Port.isEmpty() ? puertoDefecto : c.Port;
        // The port is ignored for a socket server. The first profile that matches wins.
        if (c.DB.toLower() == sinPrefijo && servidor == m_servidorActual
            && (EsServidorSocket(servidor) || puerto == m_puertoActual)) {
            elegirConexion(i);
            return;
        }
    }
    // No profile names this connection: the change of user stays on it all the same.
    m_conexionActualSinPerfil = !m_baseActual.isEmpty();
    if (m_conexionActualSinPerfil) {
        // With no row selected conexionActual gives an empty profile, so server and port can't
        // come from an unrelated one.
        cxCboBxCnx->setCurrentIndex(-1);
        cxEditDB->setText(sinPrefijo);
        CargaListaUsuarios();
    }
}

void TFrmConexion::administrarConexiones()
{
    int id = 0;
    const bool elegida = AbrirConexionesABM(id) == mrOk;
    // Read again whatever the manager returned, since profiles may have been changed before it was
    // closed.
    m_conexiones = m_archivo.AbreArchivoConexiones() ? m_archivo.Conexiones(true) : QList<TRConexion>();
    CargaListaConexiones();
    // Reloading selected the first profile; this moves to the one chosen in the manager.
    if (elegida)
        seleccionarConexionId(id);
}

void TFrmConexion::olvidarUsuario()
{
    const int i = cxCboBxUsers->currentIndex();
    // In an editable box the row stays current while the user types over it. With "ana" selected
    // and "anab" typed, the row is still that of "ana", so the text is compared too and nothing is
    // deleted.
    if (i >= 0 && i < m_usuarios.size() && cxCboBxUsers->currentText() == m_usuarios.at(i).Usuario)
        m_archivo.EliminarUsuario(m_usuarios.at(i).Id_ConexionUsr);
    CargaListaUsuarios();
}

// Closes the dialog only on success. After a failure it stays open for another try, unless
// ConectaDB has used up the attempts and rejected it.
void TFrmConexion::conectar()
{
    TmAutoConnect->stop();
    if (ConectaDB())
        accept();
}

// Validates, drops the old connection, builds the parameters, connects and, only if that worked,
// remembers the choices. False means not connected; after the last attempt the dialog has been
// rejected as well.
bool TFrmConexion::ConectaDB()
{
    if (cxEditDB->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe asignar una Base de Datos."));
        cxEditDB->setFocus();
        return false;
    }
    const QString usuario = cxCboBxUsers->currentText().trimmed();
    if (usuario.isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Usuario."));
        cxCboBxUsers->setFocus();
        return false;
    }
    const QString clave = txtClave->text();
    // Confirming a user never touches the connection: the typed values go back to the caller, with
    // the name in lower case, and no password is compared here.
    if (MConexion == MCChkUsr) {
        LimpiaRUsuario(UsuarioInterface);
        UsuarioInterface.Usuario = usuario.toLower();
        UsuarioInterface.PassW = clave;
        return true;
    }
    // The old connection is closed before the new parameters are built, so it stays closed even
    // when building them fails.
    if (DtMod)
        DtMod->Desconectar();

    TRConexion perfil = conexionActual();
    // These values were saved when the dialog opened, so they remain available after the
    // disconnection above and on later attempts.
    if (MConexion == MCCambiarUsr && m_conexionActualSinPerfil) {
        perfil.Server = m_servidorActual;
        perfil.Port = m_puertoActual;
    }
    TParametrosConexion p;
    QString error;
    if (!ArmaParametrosConexion(
            MConexion, perfil.Server, perfil.Port, cxEditDB->text(), usuario, clave, p, &error)) {
        CapturaException(OrigenError::Programa, 0, error);
        return false;
    }
    UsuarioInterface.Usuario = usuario;
    // For a technical user the password serves to connect but is left out of the record handed to
    // the caller.
    UsuarioInterface.PassW = EsUsuarioTecnicoLogin(usuario) ? QString() : clave;

    if (FRetries == 1)
        setResult(QDialog::Rejected);
    // Starting at 3, three failures give 2, 1 and 0, and the third one rejects the dialog. The
    // test keeps the unsigned counter from wrapping below zero.
    if (FRetries > 0)
        --FRetries;
    bool conectado = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Has to come before Conectar, which uses the same parameters. A direct login to the MySql
        // server skips it.
        if (MConexion != MCConectarMySql)
            PreparaServidorPrivado(p);
        conectado = DtMod && DtMod->Conectar(p);
        QApplication::restoreOverrideCursor();
    }
    if (!conectado) {
        if (FRetries == 0)
            reject();
        return false;
    }

    if (ZtWinReg) {
        // MCConectarMySql stores an empty name, which InicializaDialogo later reads as no last
        // profile.
        ZtWinReg->WRegSetLstConection(MConexion == MCConectarMySql ? QString() : cxCboBxCnx->currentText());
        if (MConexion != MCConectarMySql && ChkBoxGuardaUsrPsw->isChecked()) {
            ZtWinReg->WRegSetLstUsuario(usuario);
            // A user is filed under a profile, so without a profile id only the last user name
            // above is remembered.
            if (perfil.Id_Conexion != 0) {
                QDateTime momento = GetFechaHoraServidor();
                // The server's clock is preferred; the workstation's is used when the server gives
                // no valid time.
                if (!momento.isValid())
                    momento = QDateTime::currentDateTime();
                m_archivo.GuardaUsuarioConexion(perfil.Id_Conexion, usuario, momento);
            }
        }
    }
    return true;
}

} // namespace

// Returns true only when the dialog was accepted. "&Salir", the one-minute limit and the last
// failed attempt all return false and leave usuario unchanged.
bool MuestraConexion(TModoConexion modo, TRUsuario& usuario)
{
    // Enter presses "&Conectar" here, whatever the program's mode.
    GuardaEnterComoTab enterComoTab(false);
    auto* dialogo = new TFrmConexion(modo, usuario);
    dialogo->InicializaDialogo();
    const bool ok = dialogo->exec() == QDialog::Accepted;
    if (ok)
        usuario = dialogo->UsuarioInterface;
    delete dialogo;
    return ok;
}

void RegistrarConexion()
{
    // Both slots work on the global UsuarioActivo, so an accepted login replaces it. The normal
    // login first runs AseguraConexionServidorPrivado; the MySql one goes straight to the dialog.
    GanchosInicio::MuestraConexion = [] {
        AseguraConexionServidorPrivado();
        return MuestraConexion(MCConectar, UsuarioActivo);
    };
    GanchosInicio::MuestraConexionMySql = [] { return MuestraConexion(MCConectarMySql, UsuarioActivo); };
}
