/*
 * Lists the media of electronic collection and, in maintenance mode, edits the chosen one in a
 * side panel; otherwise it is a plain list to pick from. cargar() fills the grid and goes back to
 * Consulta, and alMover() reads the current medium into m_registro and shows it. nuevo() and
 * editar() open the panel for typing, and grabar() copies it into m_registro, saves and reloads.
 * m_registro is the one working record, so the grid stays disabled while it is being edited.
 */
#include "MediosCobrosElectronicosABM.h"

#include "ColumnasVisibles.h"
#include "DlgComun.h"
#include "DlgFtp.h"
#include "DtMod.h"
#include "MediosCobrosElectronicos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkFtp.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The dialog only ever asks whether the mode is Consulta or not, so Edita and Nuevo behave alike.
enum class TModo { Consulta, Edita, Nuevo };

// The same window serves both uses, and m_modoABM, fixed at construction, decides which: it sets
// what is visible, what a double click does and what accepting means.
class TFrmMediosCobrosElectronicosABM : public QDialog {
public:
    explicit TFrmMediosCobrosElectronicosABM(bool modoABM)
        : QDialog(PropietarioDialogo())
        , m_modoABM(modoABM)
        , m_medios(new QSqlQueryModel(this))
        , m_entidades(new QSqlQueryModel(this))
        , m_bancos(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmMediosCobrosElectronicosABM"));
        setWindowTitle(QStringLiteral("ABM de Medios de Cobro Electrónicos"));
        auto* principal = new QHBoxLayout(this);
        auto* izquierda = new QVBoxLayout;
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdMedios"));
        izquierda->addWidget(m_grilla, 1);
        auto* botones = new QHBoxLayout;
        m_nuevo = boton("&Nuevo", "BtnNuevo", botones);
        m_edita = boton("&Edita", "BtnEdita", botones);
        m_graba = boton("&Grabar", "BtnGrabar", botones);
        m_elimina = boton("&Elimina", "BtnElimina", botones);
        izquierda->addLayout(botones);
        auto* abajo = new QHBoxLayout;
        abajo->addStretch(1);
        m_aceptar = boton("&Aceptar [F2]", "BtnAceptar", abajo);
        auto* salir = boton("&Salir", "BtnSalir", abajo);
        izquierda->addLayout(abajo);
        principal->addLayout(izquierda, 2);

        m_panel = new QGroupBox(QStringLiteral("Datos del Medio de Cobro"), this);
        m_panel->setObjectName(QStringLiteral("PnlDatos"));
        auto* f = new QFormLayout(m_panel);
        m_entidad = new QComboBox(m_panel);
        m_entidad->setObjectName(QStringLiteral("CmbEntidad"));
        m_descripcion = edit("EdtDescripcion", 80);
        m_metodo = new QComboBox(m_panel);
        m_metodo->setObjectName(QStringLiteral("CmbMetodo"));
        // The item data 1 and 2 are the values stored in the record's Metodo; nuevo() relies on 2
        // being the coupon.
        m_metodo->addItem(QStringLiteral("Débito Automático"), 1);
        m_metodo->addItem(QStringLiteral("Cupón"), 2);
        m_idAsignado = edit("EdtIdAsignado", 20);
        m_proxLote = new QSpinBox(m_panel);
        m_proxLote->setObjectName(QStringLiteral("SpnProxNroLote"));
        m_proxLote->setRange(1, 999999999);
        m_formulario = edit("EdtFrmCupon", 20);
        auto* nota = new QLabel(
            QStringLiteral("La ubicación del Formulario Cupon, se toma de \"Ubicación General de "
                           "Formularios\", en Datos - Sucursales"),
            m_panel);
        nota->setWordWrap(true);
        m_pathPdf = edit("EdtPathPdfs", 120);
        m_banco = new QComboBox(m_panel);
        m_banco->setObjectName(QStringLiteral("CmbBanco"));
        m_envio = edit("EdtFTPPathEnvio", 80);
        m_envio->setPlaceholderText(QStringLiteral("Ej. : /enviar/"));
        m_respuesta = edit("EdtFTPPathRespuesta", 80);
        m_observacion = new QPlainTextEdit(m_panel);
        m_observacion->setObjectName(QStringLiteral("MemObservacion"));
        m_observacion->setMaximumHeight(60);
        m_contacto = edit("EdtContacto", 60);
        m_horario = edit("EdtHorario", 60);
        m_telefono = edit("EdtTelefono", 40);
        m_mail = edit("EdtMail", 80);
        m_ftp = new QPushButton(QStringLiteral("Configurar FTP"), m_panel);
        m_ftp->setObjectName(QStringLiteral("BtnConfigurarFTP"));
        m_ftp->setAutoDefault(false);
        f->addRow(QStringLiteral("Entidad"), m_entidad);
        f->addRow(QStringLiteral("Descripción"), m_descripcion);
        f->addRow(QStringLiteral("Metodo"), m_metodo);
        f->addRow(QStringLiteral("Nro.Asignado"), m_idAsignado);
        f->addRow(QStringLiteral("Prox.Nro. Lote"), m_proxLote);
        f->addRow(QStringLiteral("Nombre de Formulario"), m_formulario);
        f->addRow(QString(), nota);
        f->addRow(QStringLiteral("Path PDF's"), m_pathPdf);
        f->addRow(QStringLiteral("Banco Asignado"), m_banco);
        f->addRow(QStringLiteral("Directorio de Envio FTP"), m_envio);
        f->addRow(QStringLiteral("Directorio de Respuesta FTP"), m_respuesta);
        f->addRow(QStringLiteral("Observación"), m_observacion);
        f->addRow(QStringLiteral("Contacto"), m_contacto);
        f->addRow(QStringLiteral("Horario"), m_horario);
        f->addRow(QStringLiteral("Teléfono"), m_telefono);
        f->addRow(QStringLiteral("Mail"), m_mail);
        f->addRow(QString(), m_ftp);
        principal->addWidget(m_panel, 3);

        AbrirEntidadesCobroModelo(m_entidades);
        for (int i = 0; i < m_entidades->rowCount(); ++i)
            m_entidad->addItem(m_entidades->record(i).value(1).toString(), m_entidades->record(i).value(0));
        AbrirBancosPropiosModelo(m_bancos);
        // The blank entry with id 0 stands for no bank. Being first, it is also what elegir()
        // falls back to for a bank that is not in the list.
        m_banco->addItem(QString(), 0);
        for (int i = 0; i < m_bancos->rowCount(); ++i)
            m_banco->addItem(m_bancos->record(i).value(1).toString(), m_bancos->record(i).value(0));
        RegistrarGrilla(m_grilla, false, m_medios);

        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        // Capitalises these fields when the user leaves them. Outside editing, and for an empty
        // text, they are left alone.
        for (QLineEdit* e : { m_formulario, m_descripcion, m_respuesta, m_pathPdf })
            connect(e, &QLineEdit::editingFinished, this, [this, e] {
                if (m_modo != TModo::Consulta && !e->text().isEmpty())
                    e->setText(PrimeraMayuscula(e->text()));
            });
        // The activated signal comes only from a choice made by the user, not from
        // setCurrentIndex. So mostrar() can set the combo without the stored description being
        // replaced by the entity's name.
        connect(m_entidad, &QComboBox::activated, this, [this] {
            if (m_modo != TModo::Consulta)
                m_descripcion->setText(m_entidad->currentText());
        });
        connect(m_nuevo, &QPushButton::clicked, this, [this] { nuevo(); });
        connect(m_edita, &QPushButton::clicked, this, [this] { editar(); });
        connect(m_graba, &QPushButton::clicked, this, [this] { grabar(); });
        connect(m_elimina, &QPushButton::clicked, this, [this] { eliminar(); });
        connect(m_ftp, &QPushButton::clicked, this, [this] { configurarFtp(); });
        connect(m_aceptar, &QPushButton::clicked, this, [this] { aceptar(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        // A double click picks the medium in the plain list; in maintenance mode it must not close
        // the window.
        connect(m_grilla, &QTableView::doubleClicked, this, [this] {
            if (!m_modoABM)
                accept();
        });

        m_panel->setVisible(m_modoABM);
        for (QPushButton* b : { m_nuevo, m_edita, m_graba, m_elimina })
            b->setVisible(m_modoABM);
        // The first load comes last because it ends in mostrar(), which looks up values in the
        // entity and bank combos and needs them filled.
        cargar(0);
        resize(m_modoABM ? 980 : 420, m_modoABM ? 620 : 360);
    }
    // Clears the working record and releases the grid while its widget still exists; the children
    // are destroyed after this body.
    ~TFrmMediosCobrosElectronicosABM() override
    {
        LimpiaRMedioCobroElect(m_registro);
        LiberarGrilla(m_grilla);
    }

    bool hayMedios() const { return m_medios->rowCount() > 0; }
    // The id of the medium in the current row, or 0 without one. The view's row is mapped through
    // the proxy, if there is one, to the model's row. It is public because the opening function
    // reads it to give the caller the choice.
    int idActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return 0;
        const auto* c = CompanionDeGrilla(m_grilla);
        const int fila = c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row();
        return m_medios->record(fila).value(QStringLiteral("Id_McElectronico")).toInt();
    }

protected:
    // F2 goes straight to aceptar() and does not look at whether the button is enabled, which is
    // why aceptar() checks again that there are media.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            aceptar();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const char* texto, const char* nombre, QHBoxLayout* fila)
    {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    }
    QLineEdit* edit(const char* nombre, int largo)
    {
        auto* e = new QLineEdit(m_panel);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(largo);
        return e;
    }

    // Reloads the grid and returns to Consulta on the medium idUbicar, or on the first row for 0
    // or an unknown id. With ids 4, 7 and 9, asking for 7 selects row 1. The id is taken by value
    // because callers pass the one in m_registro, which alMover() clears on the way.
    void cargar(int idUbicar)
    {
        AbrirMediosCobroModelo(m_medios);
        MostrarColumnas(
            m_grilla, m_medios, { { "Descripcion", "Descripción Medio de Cobro Electrónico", 300 } });
        int fila = 0;
        for (int f = 0; idUbicar != 0 && f < m_medios->rowCount(); ++f)
            if (m_medios->record(f).value(QStringLiteral("Id_McElectronico")).toInt() == idUbicar)
                fila = f;
        if (hayMedios())
            m_grilla->selectRow(fila);
        // Leaves a single live connection, made on the selection model the grid has after the
        // reload.
        disconnect(m_alMover);
        m_alMover = connect(
            m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { alMover(); });
        // The mode must change before alMover() is called, because alMover() does nothing outside
        // Consulta and the panel would keep the values just typed.
        fijarModo(TModo::Consulta);
        alMover();
    }

    // Switches the panel and the grid in opposite ways: while the fields can be typed in, the grid
    // is disabled, so the user cannot move to another row and lose the link between the panel and
    // m_registro.
    void fijarModo(TModo modo)
    {
        m_modo = modo;
        HabilitarControlesGroupBox(m_panel, modo != TModo::Consulta);
        m_graba->setEnabled(modo != TModo::Consulta);
        m_grilla->setEnabled(modo == TModo::Consulta);
        m_nuevo->setEnabled(modo == TModo::Consulta);
    }

    // Loads the current medium into m_registro and the panel. During editing it returns at once,
    // so that a row change caused by a reload does not overwrite the record. With no media the
    // panel shows the cleared record.
    void alMover()
    {
        if (m_modo != TModo::Consulta)
            return;
        const bool hay = hayMedios();
        m_edita->setEnabled(hay);
        m_elimina->setEnabled(hay);
        // In maintenance mode the button also closes the window, so it stays enabled with an empty
        // list.
        m_aceptar->setEnabled(hay || m_modoABM);
        LimpiaRMedioCobroElect(m_registro);
        if (hay)
            LeerMedioCobroElectronico(idActual(), m_registro);
        mostrar();
    }

    // Selects the entry whose data is valor. When there is none it takes the first entry, or -1 if
    // the combo is empty; a Metodo of 0, for example, shows the first method.
    static void elegir(QComboBox* c, int valor)
    {
        const int i = c->findData(valor);
        c->setCurrentIndex(i < 0 ? (c->count() > 0 ? 0 : -1) : i);
    }

    void mostrar()
    {
        const TRMedioCobroElect& r = m_registro;
        elegir(m_entidad, r.IdMcElectEntidad);
        m_descripcion->setText(r.Descripcion);
        elegir(m_metodo, r.Metodo);
        m_idAsignado->setText(r.IdAsignado);
        // The box starts at 1, so a lower stored number is shown as 1, and saving the panel then
        // stores 1.
        m_proxLote->setValue(qMax(1, r.ProxNroLote));
        m_formulario->setText(r.FrmCupon);
        m_pathPdf->setText(r.PathPDfsOUT);
        elegir(m_banco, r.IdBanco);
        // The sending directory is kept inside the FTP settings, as their initial path, and not in
        // a field of its own like the reply directory.
        m_envio->setText(r.Ftp.PathInic);
        m_respuesta->setText(r.FTPPathRespuesta);
        m_observacion->setPlainText(r.Observacion);
        m_contacto->setText(r.ContactoNombre);
        m_horario->setText(r.ContactoHorario);
        m_telefono->setText(r.ContactoTelefono);
        m_mail->setText(r.ContactoMail);
    }

    // Copies the panel into m_registro, trimming the single-line texts. The members without a
    // field here, such as the ids and the rest of the FTP settings, keep what m_registro already
    // had, so the record must not be cleared between mostrar() and this call.
    void leerPanel()
    {
        TRMedioCobroElect& r = m_registro;
        r.IdMcElectEntidad = m_entidad->currentData().toInt();
        r.Descripcion = m_descripcion->text().trimmed();
        r.Metodo = quint8(m_metodo->currentData().toInt());
        r.IdAsignado = m_idAsignado->text().trimmed();
        r.ProxNroLote = m_proxLote->value();
        r.FrmCupon = m_formulario->text().trimmed();
        r.PathPDfsOUT = m_pathPdf->text().trimmed();
        r.IdBanco = m_banco->currentData().toInt();
        r.Ftp.PathInic = m_envio->text().trimmed();
        r.FTPPathRespuesta = m_respuesta->text().trimmed();
        r.Observacion = m_observacion->toPlainText();
        r.ContactoNombre = m_contacto->text().trimmed();
        r.ContactoHorario = m_horario->text().trimmed();
        r.ContactoTelefono = m_telefono->text().trimmed();
        r.ContactoMail = m_mail->text().trimmed();
    }

    // Starts from a cleared record with the values of a coupon medium: its entity and that
    // entity's name, Metodo 2, batch number 1 and 21, the standard FTP port. Nothing is stored
    // until grabar().
    void nuevo()
    {
        LimpiaRMedioCobroElect(m_registro);
        m_registro.IdEntidad = int(GetIdEntidadActiva());
        m_registro.IdMcElectEntidad = kEntidadCupon;
        m_registro.Descripcion = GetEntidadMedioCobro(kEntidadCupon);
        m_registro.Metodo = 2;
        m_registro.ProxNroLote = 1;
        m_registro.Ftp.Port = 21;
        mostrar();
        fijarModo(TModo::Nuevo);
        // Focus is set after fijarModo(), since a disabled widget does not take it.
        m_entidad->setFocus();
    }

    void editar()
    {
        if (!hayMedios())
            return;
        fijarModo(TModo::Edita);
        m_idAsignado->setFocus();
    }

    // In Consulta there is nothing to save and the answer is true. If saving fails, the mode and
    // the typed values stay as they are, so the user can correct them and save again.
    bool grabar()
    {
        if (m_modo == TModo::Consulta)
            return true;
        leerPanel();
        if (m_registro.IdEntidad == 0)
            m_registro.IdEntidad = int(GetIdEntidadActiva());
        if (!GrabarMedioCobroElectronico(m_registro))
            return false;
        // Uses the id the record holds after saving, to return to the same medium in the reloaded
        // list.
        cargar(m_registro.IdMcElectronico);
        return true;
    }

    void eliminar()
    {
        if (!hayMedios()
            || !ConfirmaSiNo(
                QStringLiteral("Seguro de eliminar Cobro Electrónico : ") + m_registro.Descripcion))
            return;
        if (EliminarMedioCobroElectronico(m_registro.IdMcElectronico))
            cargar(0);
    }

    // The dialog works on copies, which replace the record's settings only on OK and reach the
    // database only with grabar(). The initial path is taken from the panel again, because the
    // sending directory is edited there and the dialog's copy may be older. The copy is cleared on
    // either outcome.
    void configurarFtp()
    {
        TRFtp r = m_registro.Ftp;
        bool sinTLS = m_registro.FtpSinTLS;
        if (AbrirDlgFtp(QString(), r, sinTLS) == mrOk) {
            const QString envio = m_envio->text().trimmed();
            m_registro.Ftp = r;
            m_registro.Ftp.PathInic = envio;
            m_registro.FtpSinTLS = sinTLS;
        }
        LimpiaRFtp(r);
    }

    // While editing in maintenance mode it saves and leaves the window open; a second press, now
    // in Consulta, closes it. In the plain list it closes only if there is a medium to return.
    void aceptar()
    {
        if (m_modoABM) {
            if (m_modo != TModo::Consulta)
                grabar();
            else
                accept();
            return;
        }
        if (hayMedios())
            accept();
    }

    // Salir and Escape both come here. During editing they drop the changes by reloading the
    // stored medium, and the window stays open; closing takes another press.
    void reject() override
    {
        if (m_modo != TModo::Consulta) {
            cargar(m_registro.IdMcElectronico);
            return;
        }
        QDialog::reject();
    }

    bool m_modoABM;
    TModo m_modo = TModo::Consulta;
    // The medium on the panel: filled by alMover() or nuevo(), updated by leerPanel() and
    // configurarFtp(), and the source of what is saved or deleted.
    TRMedioCobroElect m_registro;
    QSqlQueryModel* m_medios;
    QSqlQueryModel* m_entidades;
    QSqlQueryModel* m_bancos;
    QTableView* m_grilla;
    QMetaObject::Connection m_alMover;
    QGroupBox* m_panel;
    QPushButton* m_nuevo;
    QPushButton* m_edita;
    QPushButton* m_graba;
    QPushButton* m_elimina;
    QPushButton* m_aceptar;
    QComboBox* m_entidad;
    QLineEdit* m_descripcion;
    QComboBox* m_metodo;
    QLineEdit* m_idAsignado;
    QSpinBox* m_proxLote;
    QLineEdit* m_formulario;
    QLineEdit* m_pathPdf;
    QComboBox* m_banco;
    QLineEdit* m_envio;
    QLineEdit* m_respuesta;
    QPlainTextEdit* m_observacion;
    QLineEdit* m_contacto;
    QLineEdit* m_horario;
    QLineEdit* m_telefono;
    QLineEdit* m_mail;
    QPushButton* m_ftp;
};

} // namespace

int AbrirMediosCobrosElectronicosABM(bool modoABM, int& idMcElectronico)
{
    // A named object, so that it lasts until the modal run has ended.
    GuardaEnterComoTab enter(true);
    auto* form = new TFrmMediosCobrosElectronicosABM(modoABM);
    // Only the plain list is refused when empty; maintenance must open then, to let the first
    // medium be entered.
    if (!modoABM && !form->hayMedios()) {
        delete form;
        MsjInfo(QStringLiteral("No se encuentran Medios de Cobros Electronicos disponibles."));
        return mrCancel;
    }
    // The id is read while the form still exists. The callback ignores the result it is given, so
    // only the returned value tells whether the user accepted.
    return EjecutarYLiberar(form, [&](int) { idMcElectronico = form->idActual(); });
}
