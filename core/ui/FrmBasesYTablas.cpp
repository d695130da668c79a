#include "FrmBasesYTablas.h"

#include "BasesYTablas.h"
#include "ImportaPadronesIB.h"
#include "DtMod.h"
#include "DumpBase.h"
#include "FiltroSis.h"
#include "IniciarSistema.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkString.h"
#include "ui/Linea.h"
#include "ui/qmkPsw.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Bases de Datos y Tablas");
const QString kDebeNombre = QStringLiteral("Debe Especificar un Nombre de Database.");
const QString kDebeSeleccionar = QStringLiteral("Debe Seleccionar una DB a utilizar");

QString baseActual(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT DATABASE()")) && q.next())
        return q.value(0).toString().toLower();
    return {};
}

class TfrmBasesYTablas : public QDialog {
public:
    TfrmBasesYTablas(QSqlDatabase db, QWidget* parent)
        : QDialog(parent)
        , m_db(db)
    {
        setWindowTitle(kTitulo);
        construir();
        recargarListas();
        const QString actual = baseActual(m_db);
        const int fila = m_cmbBases->findText(actual);
        m_cmbBases->setCurrentIndex(fila > 0 ? fila : 0);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Entering the empty name box offers the installation's database-name prefix.
        if (objeto == m_edtNombre && evento->type() == QEvent::FocusIn && m_edtNombre->text().isEmpty())
            m_edtNombre->setText(ArmaPrefijoDB());
        return QDialog::eventFilter(objeto, evento);
    }

private:
    QPushButton* boton(const QString& texto, const QString& nombre, void (TfrmBasesYTablas::*accion)())
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, Protegido([this, accion](auto&&...) { (this->*accion)(); }));
        return b;
    }

    void construir()
    {
        auto* raiz = new QVBoxLayout(this);
        auto* grilla = new QGridLayout;
        raiz->addLayout(grilla);

        // Left column: creating and choosing databases, scripts.
        auto* gCrear = new QGroupBox(QStringLiteral("Crear DataBase"), this);
        auto* lCrear = new QGridLayout(gCrear);
        m_edtNombre = new QLineEdit(gCrear);
        m_edtNombre->setObjectName(QStringLiteral("EdtNombreDB"));
        m_edtNombre->setMaxLength(64);
        m_edtNombre->installEventFilter(this);
        connect(m_edtNombre, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (t != t.toLower()) {
                const int pos = m_edtNombre->cursorPosition();
                m_edtNombre->setText(t.toLower());
                m_edtNombre->setCursorPosition(pos);
            }
        });
        m_chkNoZt = new QCheckBox(QStringLiteral("No Crea zttables"), gCrear);
        m_chkNoZt->setObjectName(QStringLiteral("ChkNoCreaZtTables"));
        m_chkNoZt->setChecked(true);
        lCrear->addWidget(m_edtNombre, 0, 0, 1, 2);
        lCrear->addWidget(m_chkNoZt, 1, 0);
        lCrear->addWidget(
            boton(QStringLiteral("Crear"), QStringLiteral("BtnCrearDB"), &TfrmBasesYTablas::crearDB), 1, 1);
        grilla->addWidget(gCrear, 0, 0);

        auto* gUsar = new QGroupBox(QStringLiteral("Database a Utilizar"), this);
        auto* lUsar = new QGridLayout(gUsar);
        m_cmbBases = new QComboBox(gUsar);
        m_cmbBases->setObjectName(QStringLiteral("CmbDatabases"));
        m_cmbBases->setMinimumContentsLength(24);
        connect(m_cmbBases, &QComboBox::currentIndexChanged, this, Protegido([this](int) { elegirBase(); }));
        lUsar->addWidget(m_cmbBases, 0, 0, 1, 2);
        lUsar->addWidget(
            boton(QStringLiteral("Brorrar DB"), QStringLiteral("BtnBorrarDB"), &TfrmBasesYTablas::borrarDB),
            1, 0);
        lUsar->addWidget(boton(QStringLiteral("Vaciar las Tablas"), QStringLiteral("BtnVaciarTablas"),
                             &TfrmBasesYTablas::vaciarTablas),
            1, 1);
        grilla->addWidget(gUsar, 1, 0);

        auto* gSis = new QGroupBox(QStringLiteral("Tabla Sistemas"), this);
        auto* lSis = new QHBoxLayout(gSis);
        lSis->addWidget(boton(QStringLiteral("Crear Tablas"), QStringLiteral("BtnCrearTablasSis"),
            &TfrmBasesYTablas::crearTablasSistema));
        lSis->addWidget(boton(QStringLiteral("Crear Funciones"), QStringLiteral("BtnCrearFunciones"),
            &TfrmBasesYTablas::crearFunciones));
        lSis->addWidget(boton(QStringLiteral("Crear Procedures"), QStringLiteral("BtnCrearProcedures"),
            &TfrmBasesYTablas::crearProcedures));
        grilla->addWidget(gSis, 2, 0);

        auto* gDatos = new QGroupBox(QStringLiteral("Tabla Datos"), this);
        auto* lDatos = new QHBoxLayout(gDatos);
        m_cmbTablas = new QComboBox(gDatos);
        m_cmbTablas->setObjectName(QStringLiteral("CmbTablas"));
        m_cmbTablas->addItems(TablasImportador());
        lDatos->addWidget(m_cmbTablas, 1);
        lDatos->addWidget(boton(QStringLiteral("Crear"), QStringLiteral("BtnCrearTablaDatos"),
            &TfrmBasesYTablas::crearTablaDatos));
        lDatos->addWidget(
            boton(QStringLiteral("Borra TXT"), QStringLiteral("BtnBorraTxt"), &TfrmBasesYTablas::borraTxt));
        grilla->addWidget(gDatos, 3, 0);

        // Right column: accounts, backup, tools.
        auto* gUsr = new QGroupBox(QStringLiteral("Usuarios de Conexión"), this);
        auto* lUsr = new QVBoxLayout(gUsr);
        m_btnCrearUsr = boton(QStringLiteral("Crear Usuario de Conexión"),
            QStringLiteral("BtnCrearUsuarioConexion"), &TfrmBasesYTablas::crearUsuarioConexion);
        m_btnEliminarUsr = boton(QStringLiteral("Eliminar Usuario de Conexión"),
            QStringLiteral("BtnEliminarUsuarioConexion"), &TfrmBasesYTablas::eliminarUsuarioConexion);
        lUsr->addWidget(m_btnCrearUsr);
        lUsr->addWidget(m_btnEliminarUsr);
        lUsr->addWidget(boton(QStringLiteral("Crear Script para la creacion de Usuario de Conexión"),
            QStringLiteral("BtnScriptUsuario"), &TfrmBasesYTablas::scriptUsuario));
        lUsr->addWidget(boton(QStringLiteral("Crear Script de creacion de todos los Uuario del Server"),
            QStringLiteral("BtnScriptTodos"), &TfrmBasesYTablas::scriptTodos));
        lUsr->addWidget(boton(QStringLiteral("Dar Grants a Usuario Tecnico"),
            QStringLiteral("BtnGrantsTecnico"), &TfrmBasesYTablas::grantsTecnico));
        grilla->addWidget(gUsr, 0, 1, 2, 1);

        auto* gBak = new QGroupBox(QStringLiteral("Backup DB"), this);
        auto* lBak = new QGridLayout(gBak);
        m_edtCarpeta = new QLineEdit(QDir::homePath(), gBak);
        m_edtCarpeta->setObjectName(QStringLiteral("EdtCarpetaBak"));
        m_edtCarpeta->setMinimumWidth(200);
        auto* elegir = new QPushButton(QStringLiteral("Carpeta Bak/Res..."), gBak);
        elegir->setAutoDefault(false);
        connect(elegir, &QPushButton::clicked, this, [this] {
            const QString c = QFileDialog::getExistingDirectory(
                this, QStringLiteral("Carpeta Bak/Res"), m_edtCarpeta->text());
            if (!c.isEmpty())
                m_edtCarpeta->setText(c);
        });
        lBak->addWidget(m_edtCarpeta, 0, 0, 1, 2);
        lBak->addWidget(elegir, 0, 2);
        lBak->addWidget(
            boton(QStringLiteral("Backup"), QStringLiteral("BtnBackup"), &TfrmBasesYTablas::backup), 1, 0);
        lBak->addWidget(
            boton(QStringLiteral("Restore"), QStringLiteral("BtnRestore"), &TfrmBasesYTablas::restore), 1, 1);
        grilla->addWidget(gBak, 2, 1);

        auto* gOtras = new QGroupBox(QStringLiteral("Otras Herramientas"), this);
        auto* lOtras = new QHBoxLayout(gOtras);
        lOtras->addWidget(boton(QStringLiteral("Bajar Tablas DVX"), QStringLiteral("BtnBajarDVX"),
            &TfrmBasesYTablas::bajarTablasDVX));
        lOtras->addWidget(boton(QStringLiteral("Bajar Tablas zttables"), QStringLiteral("BtnBajarZt"),
            &TfrmBasesYTablas::bajarTablasZt));
        grilla->addWidget(gOtras, 3, 1);

        auto* herramientas = new QGridLayout;
        herramientas->addWidget(boton(QStringLiteral("Optimizar Tablas"), QStringLiteral("BtnOptimizar"),
                                    &TfrmBasesYTablas::optimizar),
            0, 0);
        herramientas->addWidget(boton(QStringLiteral("Calc.Prox.Nro.Contadores"),
                                    QStringLiteral("BtnContadores"), &TfrmBasesYTablas::contadores),
            0, 1);
        herramientas->addWidget(boton(QStringLiteral("Regenerar ActList/Permisos"),
                                    QStringLiteral("BtnRegenerarAct"), &TfrmBasesYTablas::regenerarActList),
            0, 2);
        herramientas->addWidget(boton(QStringLiteral("Completa Cheques"),
                                    QStringLiteral("BtnCompletaCheques"), &TfrmBasesYTablas::completaCheques),
            0, 3);
        herramientas->addWidget(
            boton(QStringLiteral("Completa Chq.MySql"), QStringLiteral("BtnCompletaChqMySql"),
                &TfrmBasesYTablas::completaChqMySql),
            1, 0);
        herramientas->addWidget(boton(QStringLiteral("Importa Padrón CUIT"), QStringLiteral("BtnPadronCuit"),
                                    &TfrmBasesYTablas::padronCuit),
            1, 1);
        herramientas->addWidget(boton(QStringLiteral("Importa Padrón ARBA"), QStringLiteral("BtnPadronArba"),
                                    &TfrmBasesYTablas::padronArba),
            1, 2);
        raiz->addLayout(herramientas);

        auto* pie = new QHBoxLayout;
        pie->addStretch();
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        aceptar->setAutoDefault(false);
        cancelar->setAutoDefault(false);
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        pie->addWidget(aceptar);
        pie->addWidget(cancelar);
        raiz->addLayout(pie);

        m_estado = new QStatusBar(this);
        m_estado->setSizeGripEnabled(false);
        raiz->addWidget(m_estado);
    }

    void estado(const QString& texto)
    {
        m_estado->showMessage(texto);
        QApplication::processEvents();
    }

    QString servidor() const
    {
        return m_db.hostName().isEmpty() ? QStringLiteral("localhost") : m_db.hostName();
    }
    int puerto() const { return m_db.port() > 0 ? m_db.port() : 3306; }

    QString baseElegida() const
    {
        const QString b = m_cmbBases->currentText();
        return b == NingunaBase ? QString() : b;
    }

    // The name box when filled, else the chosen database; empty (after the error) when neither.
    QString baseScripts()
    {
        QString b = m_edtNombre->text().trimmed().toLower();
        if (b.isEmpty())
            b = baseElegida();
        if (b.isEmpty()) {
            MsjError(kDebeNombre);
            return {};
        }
        if (!EsNombreBaseValido(b)) {
            MsjError(QStringLiteral(
                "Nombre de DataBase inválido: \"%1\". Use solo letras minúsculas, dígitos y \"_\".")
                         .arg(b));
            return {};
        }
        return b;
    }

    bool usar(const QString& base)
    {
        if (!EsIdentificadorSeguro(base))
            return false;
        QSqlQuery q(m_db);
        return q.exec(QStringLiteral("USE `%1`").arg(base));
    }

    void recargarListas()
    {
        const QString actual = m_cmbBases->currentText();
        QSignalBlocker bloqueo(m_cmbBases);
        m_cmbBases->clear();
        m_cmbBases->addItem(NingunaBase);
        m_cmbBases->addItems(ListaBasesDeDatos(m_db));
        const int fila = m_cmbBases->findText(actual);
        m_cmbBases->setCurrentIndex(fila > 0 ? fila : 0);
        m_esquemasZt = ListaEsquemasZt(m_db);
        botonesCuenta();
    }

    void botonesCuenta()
    {
        const QString b = baseElegida();
        const bool existe = !b.isEmpty() && ExisteCuentaMySQL(m_db, CuentaConexion(b));
        m_btnCrearUsr->setEnabled(!b.isEmpty() && !existe);
        m_btnEliminarUsr->setEnabled(existe);
    }

    void elegirBase()
    {
        const QString b = baseElegida();
        if (!b.isEmpty()) {
            if (!usar(b)) {
                MsjError(QStringLiteral("Error de Conexion... Proceso Abortado"));
                return;
            }
            setWindowTitle(kTitulo + QStringLiteral(" - USING ") + b);
        }
        botonesCuenta();
    }

    // ---- Creating a firm database ----

    void crearDB()
    {
        const QString nombre = m_edtNombre->text().trimmed().toLower();
        if (nombre.isEmpty()) {
            MsjError(kDebeNombre);
            return;
        }
        recargarListas();
        if (!EsNombreBaseValido(nombre)) {
            MsjError(QStringLiteral(
                "Nombre de DataBase inválido: \"%1\". Use solo letras minúsculas, dígitos y \"_\".")
                         .arg(nombre));
            return;
        }
        if (ExisteBaseDeDatos(m_db, nombre)) {
            MsjError(QStringLiteral("Esa DataBase ya existe !!! "));
            return;
        }
        if (!m_chkNoZt->isChecked()) {
            if (!ExisteBaseDeDatos(m_db, QStringLiteral("zttables"))) {
                if (!crearZtTables(false))
                    return;
            } else if (ConfirmaSiNo(QStringLiteral("Desea Regenerar zttables que ya EXISTE ?"))) {
                if (!crearZtTables(true))
                    return;
            }
        }
        recargarListas();
        if (!m_esquemasZt.contains(QStringLiteral("zttables"), Qt::CaseInsensitive)) {
            MsjInfo(QStringLiteral("No Existe zttables por lo cual no se puede Continuar."));
            return;
        }
        MsjInfo(QStringLiteral("Se creará la Nueva DB \"%1\" en \"%2:%3\"")
                    .arg(nombre, servidor())
                    .arg(puerto()));
        estado(QStringLiteral("Creando Tablas SisDVX"));
        QString error;
        if (!CrearBaseDeDatosFirma(m_db, nombre, &error)) {
            recargarListas();
            if (!ExisteBaseDeDatos(m_db, nombre))
                MsjError(QStringLiteral("Imposible crear DB."));
            CapturaException(OrigenError::BaseDatos, 0, error);
            return;
        }
        MsjInfo(QStringLiteral(
            "Se ha Creado la DataBase y las tablas de Datos y Sistema. Proceda a Importar datos !!! "));

        usar(nombre);
        crearUsuarioDe(nombre);
        grantsTecnicoDe(nombre);
        if (DtMod)
            ActivaDatasetsDtMod(true);
        if (GanchosInicio::AbrirEntidadesSucursales)
            GanchosInicio::AbrirEntidadesSucursales();
        usar(QStringLiteral("mysql"));
        recargarListas();
        estado(QString());
    }

    bool crearZtTables(bool regenerar)
    {
        estado(QStringLiteral("Creando zttables"));
        QString error;
        const bool ok = regenerar ? RegenerarZtTables(m_db, &error) : CrearZtTablesSiFalta(m_db, &error);
        if (!ok) {
            CapturaException(OrigenError::BaseDatos, 0, error);
            return false;
        }
        // A regenerated catalogue is renumbered: every firm database's grants follow it.
        if (regenerar
            && !ReasignarPermisosUsuarios(
                m_db, QStringLiteral("zttables"), BasesConPermisosUsuarios(m_db), &error)) {
            CapturaException(OrigenError::BaseDatos, 0, error);
            return false;
        }
        return true;
    }

    // ---- Choosing, dropping, emptying ----

    void borrarDB()
    {
        const QString b = baseElegida();
        if (b.isEmpty())
            return;
        QString mensaje;
        if (!BorrarBaseDeDatos(m_db, b, &mensaje) && !mensaje.isEmpty())
            MsjInfo(mensaje);
        recargarListas();
    }

    void vaciarTablas()
    {
        const QString b = baseElegida();
        if (b.isEmpty()) {
            MsjInfo(kDebeSeleccionar);
            return;
        }
        VaciarTablasQel(m_db, b);
    }

    // ---- Scripts ----

    void crearTablasSistema()
    {
        const QString b = baseScripts();
        if (b.isEmpty() || !crearZtTables(true))
            return;
        estado(QStringLiteral("Creando Tablas SisDVX"));
        m_scripts.EjecutarFamilia(m_db, FamiliaScripts::Sistema, b);
        estado(QString());
    }

    void scriptSistema(const QString& sufijo, const QString& texto)
    {
        const QString b = baseElegida();
        if (b.isEmpty()) {
            MsjError(kDebeNombre);
            return;
        }
        estado(texto);
        m_scripts.Ejecutar(m_db, FamiliaScripts::Sistema, sufijo, b,
            ScriptsHerramienta::Componente(FamiliaScripts::Sistema, sufijo));
        estado(QString());
    }
    void crearFunciones() { scriptSistema(QStringLiteral("Functions"), QStringLiteral("Creando Funciones")); }
    void crearProcedures()
    {
        scriptSistema(QStringLiteral("Procedures"), QStringLiteral("Creando Procedures"));
    }

    void crearTablaDatos()
    {
        const QString sufijo = m_cmbTablas->currentText();
        if (sufijo == NingunaBase)
            return;
        const QString b = baseScripts();
        if (b.isEmpty())
            return;
        estado(QStringLiteral("Creando Tabla :") + sufijo);
        m_scripts.EjecutarFamilia(m_db, FamiliaScripts::Datos, b, sufijo);
        estado(QString());
    }

    void borraTxt()
    {
        for (const char* n : { "ASCIIEST.TXT", "ASCIIART.TXT", "ASCIIINS.TXT", "ASCIISTK.TXT", "ASCIIEMP.TXT",
                 "ASCIICCE.TXT", "ASCIICOM.TXT", "ASCIIREN.TXT", "ASCIICJA.TXT", "ASCIIGAS.TXT",
                 "ASCIICDT.TXT", "ASCIIRUB.TXT", "ASCIICHQ.TXT" })
            QFile::remove(QDir::current().filePath(QString::fromLatin1(n)));
    }

    void bajarTablasDVX()
    {
        const QString b = baseScripts();
        if (b.isEmpty())
            return;
        const bool uno = ConfirmaSiNo(QStringLiteral("Desea generar un script por cada tabla ?"));
        QString error;
        if (!EscribirScriptsFirma(m_scripts, QDir::currentPath(), b, uno, &error)) {
            MsjError(error);
            return;
        }
        MsjInfo(QStringLiteral("Los Script de las Tablas, han sido creados."));
    }

    void bajarTablasZt()
    {
        const bool uno = ConfirmaSiNo(QStringLiteral("Desea generar un script por cada tabla ?"));
        QString error;
        if (!EscribirScriptsZtTables(m_scripts, QDir::currentPath(), uno, &error)) {
            MsjError(error);
            return;
        }
        MsjInfo(QStringLiteral("Los Script de las Tablas de Zttables, han sido creados."));
    }

    // ---- Accounts ----

    void crearUsuarioDe(const QString& d)
    {
        const bool existe = ExisteCuentaMySQL(m_db, CuentaConexion(d));
        if (existe
            && !ConfirmaSiNo(
                QStringLiteral("El usuario de conexión %1 ya existe. Desea Regenerarlo ?").arg(d)))
            return;
        if (!ConfirmaSiNo(
                QStringLiteral("Desea generar el usuario de conexión correspondiente a %1 ?").arg(d)))
            return;
        CrearUsuarioConexion(m_db, servidor(), puerto(), d, existe);
    }

    void crearUsuarioConexion()
    {
        const QString d = baseActual(m_db);
        if (d.isEmpty())
            return;
        crearUsuarioDe(d);
        botonesCuenta();
    }

    void eliminarUsuarioConexion()
    {
        const QString d = baseActual(m_db);
        if (d.isEmpty() || !ConfirmaSiNo(QStringLiteral("Desea Eliminar Usuario de Conexión %1?").arg(d)))
            return;
        EliminarUsuarioConexion(m_db, d);
        botonesCuenta();
    }

    // The script of one database for a file: the password only in the server's stored form.
    QString scriptParaArchivo(const QString& base)
    {
        const QString clave = ClaveCuentaConexion(CuentaConexion(base));
        if (clave.isEmpty())
            return {};
        return ScriptUsuarioConexion(servidor(), puerto(), base, HashClaveMySQL(clave), true);
    }

    bool guardar(const QString& archivo, const QString& texto)
    {
        QFile f(QDir::current().filePath(archivo));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) >= 0)
            return true;
        MsjError(QStringLiteral("No se puede escribir %1: %2").arg(f.fileName(), f.errorString()));
        return false;
    }

    void scriptUsuario()
    {
        QString nombre = baseElegida();
        if (AbrirLinea(QStringLiteral("Usuario de Conexion para la DB ") + baseElegida(), nombre, true)
            != mrOk)
            return;
        nombre = nombre.trimmed().toLower();
        if (!EsIdentificadorSeguro(nombre)) {
            MsjError(QStringLiteral("Nombre de DataBase inválido: \"%1\".").arg(nombre));
            return;
        }
        const QString script = scriptParaArchivo(nombre);
        if (script.isEmpty()) {
            MsjError(
                QStringLiteral("No hay clave de instalación (ClaveCifrado) para la cuenta de conexión."));
            return;
        }
        if (ConfirmaSiNo(QStringLiteral("Guarda Script de Creacion de Usuario?")))
            guardar(QStringLiteral("CnxUsr_") + nombre + QStringLiteral(".sql"), script);
    }

    void scriptTodos()
    {
        QString todo;
        for (int i = 1; i < m_cmbBases->count(); ++i) {
            const QString s = scriptParaArchivo(m_cmbBases->itemText(i));
            if (s.isEmpty()) {
                MsjError(
                    QStringLiteral("No hay clave de instalación (ClaveCifrado) para la cuenta de conexión."));
                return;
            }
            todo += s;
        }
        if (ConfirmaSiNo(QStringLiteral("Guarda Script de Creacion de Usuario del Server?")))
            guardar(QStringLiteral("CnxUsr_AllServer.sql"), todo);
    }

    void grantsTecnicoDe(const QString& d)
    {
        if (!ConfirmaSiNo(QStringLiteral("Desea establecer GRANTS de la DB %1al usuario Tecnico?").arg(d)))
            return;
        QString clave;
        if (!ExisteCuentaMySQL(m_db, QStringLiteral("tecnico"))) {
            // The technical password is an installation setting kept scrambled in the INI file;
            // without it the operator types it.
            const QString guardada = LeerIniString(SeccionIni(), QStringLiteral("ClaveTecnico"));
            clave = guardada.isEmpty() ? QString() : DesencriptarTexto(guardada);
            if (clave.isEmpty() || clave == EncrypException) {
                QString usuario;
                clave.clear();
                if (AbrirQmkPsw(QStringLiteral("Contraseña del usuario Tecnico"), false, usuario, clave)
                    != mrOk)
                    return;
            }
        }
        DarGrantsTecnico(m_db, servidor(), puerto(), d, clave);
    }

    void grantsTecnico()
    {
        const QString d = baseActual(m_db);
        if (!d.isEmpty())
            grantsTecnicoDe(d);
    }

    // ---- Backup and restore ----

    void backup()
    {
        const QString b = baseElegida();
        if (b.isEmpty()) {
            MsjInfo(kDebeSeleccionar);
            return;
        }
        if (!usar(b)) {
            MsjError(QStringLiteral("Error de Conexion... Proceso Abortado"));
            return;
        }
        const QString carpeta = CarpetaRespaldo(m_edtCarpeta->text(), b);
        if (QFileInfo::exists(carpeta)) {
            MsjError(QStringLiteral("No se puede crear la carpeta %1: ya existe.").arg(carpeta));
            return;
        }
        if (!QDir().mkpath(carpeta)) {
            MsjError(QStringLiteral("No se puede crear la carpeta %1.").arg(carpeta));
            return;
        }
        estado(QStringLiteral("Iniciando Backup DB Sql:") + b);
        const ResultadoDump r = RespaldarBase(
            m_db, b, ArchivoRespaldo(m_edtCarpeta->text(), b), [this](const QString& t) { estado(t); });
        if (!r.ok) {
            estado(QString());
            CapturaException(OrigenError::BaseDatos, 0, r.error);
            return;
        }
        estado(QStringLiteral("Finalizado Backup DB Sql:") + b);
    }

    void restore()
    {
        QString b = m_edtNombre->text().trimmed().toLower();
        if (b.isEmpty())
            b = baseElegida();
        if (b.isEmpty()) {
            MsjInfo(kDebeSeleccionar);
            return;
        }
        if (!EsNombreBaseValido(b)) {
            MsjError(QStringLiteral("Nombre de DataBase inválido: \"%1\".").arg(b));
            return;
        }
        const QString archivo = ArchivoRespaldo(m_edtCarpeta->text(), b);
        if (!QFileInfo::exists(archivo)) {
            MsjError(QStringLiteral("No existe el Archivo") + archivo);
            return;
        }
        if (ExisteBaseDeDatos(m_db, b)
            && !ConfirmaSiNo(
                QStringLiteral("La DataBase %1 ya existe. Desea reemplazar sus tablas con el respaldo?")
                    .arg(b)))
            return;
        estado(QStringLiteral("Iniciando Restauración Backup DB Sql"));
        const ResultadoDump r = RestaurarBase(m_db, b, archivo, [this](const QString& t) { estado(t); });
        recargarListas();
        if (!r.ok) {
            estado(QString());
            CapturaException(OrigenError::BaseDatos, 0, r.error);
            return;
        }
        estado(QStringLiteral("Finalizada Restauración Backup DB Sql"));
    }

    // ---- Tools ----

    void optimizar()
    {
        const QString b = baseActual(m_db);
        if (b.isEmpty()) {
            MsjInfo(kDebeSeleccionar);
            return;
        }
        QProgressDialog progreso(this);
        progreso.setWindowModality(Qt::WindowModal);
        progreso.setCancelButton(nullptr);
        progreso.setMinimumDuration(0);
        OptimizarTablas(m_db, b, QDir::currentPath(), [&](int actual, int total, const QString& t) {
            progreso.setMaximum(total);
            progreso.setValue(actual);
            progreso.setLabelText(
                QStringLiteral("Optimizando Tabla de ") + PrimeraMayuscula(t) + QStringLiteral("..."));
            QApplication::processEvents();
        });
    }

    void contadores()
    {
        ContextoNumeracion ctx;
        if (GanchosBasesYTablas::tiposCompra)
            ctx.esCompra = [compras = GanchosBasesYTablas::tiposCompra()](int tipo) {
                return compras.contiene(tipo);
            };
        ctx.inicNumeradores = [](int idPtoVta) { InicNumeradoresPtoVta(idPtoVta); };
        ctx.confirmar = [](const QString& p) { return ConfirmaSiNo(p); };
        ctx.filtroSis = GetFiltroSis(0x63, QStringLiteral("F."));
        ctx.idEntidad = GetIdEntidadActiva();
        ctx.usuario = m_db.userName();
        RecalcularNumeradores(m_db, ctx);
    }

    void regenerarActList()
    {
        if (RegenerarCatalogoAcciones(m_db) && DtMod)
            RefrescaDatasetsDtMod();
    }

    void completaCheques() { CompletaCheques(m_db); }
    void completaChqMySql()
    {
        CompletaChequesMySql(m_db, [this](const QString& t) { estado(t); });
    }

    void padronCuit()
    {
        QString archivo = QFileDialog::getOpenFileName(this,
            QStringLiteral("Seleccione Archivo Afip Padrón CUIT Inscriptos"), QString(),
            QStringLiteral("Texto (*.txt);;Todos (*)"));
        if (archivo.isEmpty())
            return;
        archivo.replace(u'\\', u'/');
        const bool mantener = ConfirmaSiNo(QStringLiteral("Desea Mantener los Padrones Anteriores?."));
        estado(QStringLiteral("Importando Padron Cuits Afip..."));
        const qint64 n = ImportarPadronCuit(m_db, archivo, mantener, [this](qint64 lineas) {
            estado(QStringLiteral("Importando Padron Cuits Afip... %1").arg(lineas));
        });
        estado(QString());
        if (n >= 0)
            MsjInfo(QStringLiteral("Se ha  Finalizado la Importación"));
    }

    // The provinces' registries of perception and withholding rates: ARBA's pair of files and
    // AGIP's file, as .txt or inside a .zip, into the registry schema.
    void padronArba()
    {
        const QStringList archivos = QFileDialog::getOpenFileNames(this,
            QStringLiteral("Seleccione Archivos de Padrón ARBA (Per. y Ret.) o AGIP"), QString(),
            QStringLiteral("Padrones (*.txt *.zip *.rar);;Todos (*)"));
        if (archivos.isEmpty() || !CrearZtArba(m_db))
            return;
        estado(QStringLiteral("Importando Padrón..."));
        const QList<TResultadoPadronIB> r
            = ImportarPadronesIB(m_db, archivos, QStringLiteral("ZTARBA"), [this](const QString& t) { estado(t); });
        estado(QString());
        if (!r.isEmpty())
            MsjInfo(QStringLiteral("Se ha  Finalizado la Importación"));
    }

    QSqlDatabase m_db;
    ScriptsHerramienta m_scripts;
    QStringList m_esquemasZt;
    QLineEdit* m_edtNombre = nullptr;
    QCheckBox* m_chkNoZt = nullptr;
    QComboBox* m_cmbBases = nullptr;
    QComboBox* m_cmbTablas = nullptr;
    QPushButton* m_btnCrearUsr = nullptr;
    QPushButton* m_btnEliminarUsr = nullptr;
    QLineEdit* m_edtCarpeta = nullptr;
    QStatusBar* m_estado = nullptr;
};

} // namespace

QDialog* CrearFrmBasesYTablas(QSqlDatabase db, QWidget* parent)
{
    return new TfrmBasesYTablas(db, parent);
}

void AbrirBasesYTablas()
{
    if (!DtMod) {
        MsjError(QStringLiteral("El DtMod no se encuentra cargado"), true);
        return;
    }
    QSqlDatabase db = DtMod->MyConnection();
    if (db.userName() != QStringLiteral("root") && !EsUsuarioTecnico())
        return;
    std::unique_ptr<QDialog> f(CrearFrmBasesYTablas(db));
    f->exec();
}

void RegistrarBasesYTablas()
{
    GanchosInicio::AbrirBasesYTablas = [] { AbrirBasesYTablas(); };
}
