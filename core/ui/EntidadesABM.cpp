/*
 * Shows, creates and edits company records in one dialog. The record on screen is held in m_r: irA
 * loads it by position in the id list, mostrar copies it to the controls, and validar copies the
 * controls back, checks them and saves. The dialog starts by browsing; nueva or edita switches it
 * to editing, which stops navigation. habilitar works out the enabled buttons from that state, so
 * it has to run after each change of it. The logo goes straight into m_r and waits for the save,
 * while activities are added and deleted immediately.
 */
#include "ui/EntidadesABM.h"

#include "DatosEntidades.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "EntidadesSucursales.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The widget has no parent yet; the layout it is added to gives it one. The limit also cuts text
// set from code, so a stored value longer than largo would be shown shortened.
QLineEdit* nuevoEdit(const char* nombre, int largo)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    return e;
}

// The code travels as item data: ubicarCombo searches by it and leerControles reads it back, so
// the visible name can change freely.
QComboBox* nuevoCombo(const char* nombre, const QList<TRItemLista>& items)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nombre));
    for (const TRItemLista& i : items)
        c->addItem(i.Nombre, i.Codigo);
    return c;
}

// A code that is not in the list gives index -1, which leaves the combo with nothing selected;
// leerControles then reads it as 0.
void ubicarCombo(QComboBox* c, qint64 codigo)
{
    c->setCurrentIndex(c->findData(codigo));
}

class TFrmEntidadesABM final : public DialogoBase {
public:
    explicit TFrmEntidadesABM(qint64 idEntidad)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmEntidadesABM"));
        setWindowTitle(QStringLiteral("Datos de Entidades"));
        // The controls must exist before nueva or irA, since both fill them through mostrar.
        construir();
        m_ids = ListaIdsEntidadesABM();
        // With no companies there is nothing to browse, so the dialog opens directly on a new one.
        if (m_ids.isEmpty()) {
            nueva();
            return;
        }
        // Both 0 and an id that is not listed open the first company. With ids 4, 7 and 9, asking
        // for 7 gives position 1, while asking for 5 gives -1 and so position 0.
        const int i = idEntidad == 0 ? 0 : int(m_ids.indexOf(idEntidad));
        irA(i < 0 ? 0 : i);
    }

    qint64 idEntidad() const { return m_r.IdEntidad; }

protected:
    // The checks and the save work on m_r, so the controls are read first. The checks also run
    // while only browsing, so a stored company that fails them is refused too.
    bool validar() override
    {
        leerControles();
        TCampoEntidad campo = TCampoEntidad::Ninguno;
        const QString rechazo = ValidaEntidadABM(m_r, &campo);
        if (!rechazo.isEmpty()) {
            // Only a CUIT problem sends the focus to that box; a refusal for another field goes to
            // the company name.
            MsjInfo(rechazo);
            (campo == TCampoEntidad::NroCUIT ? m_cuit : m_razon)->setFocus();
            return false;
        }
        // An unedited or untouched company passes without being written. A failed save returns
        // false, and m_r and the flags stay as they are for another attempt.
        if (m_editando && m_modificado && !GuardarEntidadABM(m_r))
            return false;
        return true;
    }

private:
    // Called once, from the constructor. Signals are connected after the combos are filled, so
    // filling them does not count as a change by the user.
    void construir()
    {
        m_id = new QLabel;
        m_id->setObjectName(QStringLiteral("LblIdEntidad"));
        m_id->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_id->setVisible(EsUsuarioTecnico());

        m_razon = nuevoEdit("EdRazonSocial", 120);
        m_fecha = new QDateEdit;
        m_fecha->setObjectName(QStringLiteral("EdFechaInicAct"));
        m_fecha->setCalendarPopup(true);
        m_fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_cuit = nuevoEdit("EdNroCUIT", 20);
        // Only digits and hyphens can be typed. Whatever passes counts as complete input, an empty
        // box included, so the validator does not hold back editingFinished and salirCUIT gets its
        // turn.
        m_cuit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), m_cuit));
        m_condIva = nuevoCombo("CbCondIVA", ListaCondicionesIVAEntidad());
        m_fantasia = nuevoEdit("EdNombreFantasia", 120);
        m_provincia = nuevoCombo("CbProvincia", ListaProvinciasEntidad());
        m_codPostal = nuevoEdit("EdCodPostal", 10);
        m_localidad = nuevoEdit("EdLocalidad", 40);
        m_direccion = nuevoEdit("EdDireccion", 60);
        m_iBrutos = nuevoEdit("EdNroIBrut", 30);
        m_cbu = nuevoEdit("EdCBUMiPymes", 40);
        auto* chequearCbu = new QPushButton(QStringLiteral("Chequear si es CBU Válido"));
        chequearCbu->setObjectName(QStringLiteral("BtnChequearCBU"));

        auto* datos = new QFormLayout;
        datos->addRow(QString(), m_id);
        datos->addRow(QStringLiteral("Razón Social :"), m_razon);
        datos->addRow(QStringLiteral("Fecha Inicio Actividad :"), m_fecha);
        datos->addRow(QStringLiteral("CUIT :"), m_cuit);
        datos->addRow(QStringLiteral("Condicion de IVA :"), m_condIva);
        datos->addRow(QStringLiteral("Nombre Fantasia :"), m_fantasia);
        datos->addRow(QStringLiteral("Provincia :"), m_provincia);
        datos->addRow(QStringLiteral("Cod. Postal :"), m_codPostal);
        datos->addRow(QStringLiteral("Localidad :"), m_localidad);
        datos->addRow(QStringLiteral("Direccion :"), m_direccion);
        datos->addRow(QStringLiteral("Ing.Brutos :"), m_iBrutos);
        auto* filaCbu = new QHBoxLayout;
        filaCbu->addWidget(m_cbu, 1);
        filaCbu->addWidget(chequearCbu);
        datos->addRow(QStringLiteral("CBU :"), filaCbu);
        m_grupoDatos = new QWidget;
        m_grupoDatos->setLayout(datos);

        auto* logo = new QGroupBox(QStringLiteral("Logo"));
        m_logo = new QLabel;
        m_logo->setObjectName(QStringLiteral("ImgLogo"));
        m_logo->setFixedSize(160, 110);
        m_logo->setAlignment(Qt::AlignCenter);
        m_logo->setFrameShape(QFrame::StyledPanel);
        auto* cargarLogo = new QPushButton(QStringLiteral("Cargar logo de la Empresa"));
        cargarLogo->setObjectName(QStringLiteral("BtnCargarLogo"));
        auto* borrarLogo = new QPushButton(QStringLiteral("Borrar logo de la Empresa"));
        borrarLogo->setObjectName(QStringLiteral("BtnBorrarLogo"));
        auto* capaLogo = new QVBoxLayout(logo);
        capaLogo->addWidget(m_logo, 0, Qt::AlignHCenter);
        capaLogo->addWidget(cargarLogo);
        capaLogo->addWidget(borrarLogo);
        capaLogo->addStretch(1);

        auto* arriba = new QHBoxLayout;
        arriba->addWidget(m_grupoDatos, 1);
        arriba->addWidget(logo);
        m_cuerpo->addLayout(arriba);

        // Activities are written at once, apart from the company's OK.
        auto* actividades = new QGroupBox(QStringLiteral("Actividades"));
        m_actividades = new QListWidget;
        m_actividades->setObjectName(QStringLiteral("LstActividades"));
        m_actividades->setMinimumHeight(80);
        m_nuevaActividad = new QPushButton(QStringLiteral("&Nueva"));
        m_nuevaActividad->setObjectName(QStringLiteral("BtnNuevaActividad"));
        m_eliminaActividad = new QPushButton(QStringLiteral("&Elimina"));
        m_eliminaActividad->setObjectName(QStringLiteral("BtnEliminaActividad"));
        m_panelActividad = new QWidget;
        m_catalogo = new QComboBox;
        m_catalogo->setObjectName(QStringLiteral("CbActividad"));
        m_catalogo->setEditable(true);
        // Text typed to search the catalogue must not become a new item; grabarActividad accepts
        // only text that matches an existing one.
        m_catalogo->setInsertPolicy(QComboBox::NoInsert);
        m_catalogo->setMinimumContentsLength(40);
        // Keeps long activity names from widening the dialog.
        m_catalogo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Code and name are stored apart from the visible text so that grabarActividad need not
        // parse it: code 12 named X shows as "12 - X" and carries the list 12, X. The order of the
        // two is fixed by that method.
        for (const TRItemLista& i : ListaCatalogoActividades())
            m_catalogo->addItem(QString::number(i.Codigo) + QStringLiteral(" - ") + i.Nombre,
                QVariantList { i.Codigo, i.Nombre });
        auto* grabarActividad = new QPushButton(QStringLiteral("Grabar"));
        grabarActividad->setObjectName(QStringLiteral("BtnGrabarActividad"));
        auto* capaPanel = new QHBoxLayout(m_panelActividad);
        capaPanel->setContentsMargins(0, 0, 0, 0);
        capaPanel->addWidget(m_catalogo, 1);
        capaPanel->addWidget(grabarActividad);
        m_panelActividad->hide();
        auto* botonesAct = new QVBoxLayout;
        botonesAct->addWidget(m_nuevaActividad);
        botonesAct->addWidget(m_eliminaActividad);
        botonesAct->addStretch(1);
        auto* filaAct = new QHBoxLayout;
        filaAct->addWidget(m_actividades, 1);
        filaAct->addLayout(botonesAct);
        auto* capaAct = new QVBoxLayout(actividades);
        capaAct->addLayout(filaAct);
        capaAct->addWidget(m_panelActividad);
        m_cuerpo->addWidget(actividades);

        m_nueva = new QPushButton(QStringLiteral("&Nueva"));
        m_nueva->setObjectName(QStringLiteral("BtnNueva"));
        m_edita = new QPushButton(QStringLiteral("&Edita"));
        m_edita->setObjectName(QStringLiteral("BtnEdita"));
        auto* fila = new QHBoxLayout;
        fila->addWidget(m_nueva);
        fila->addWidget(m_edita);
        fila->addSpacing(12);
        // The order of the rows matters: the connections below address the buttons by index, 0 to
        // 3.
        const struct {
            const char* nombre;
            Qt::ArrowType flecha;
            const char* ayuda;
        } navegacion[]
            = { { "BtnPrimero", Qt::UpArrow, "Primera" }, { "BtnAnterior", Qt::LeftArrow, "Anterior" },
                  { "BtnSiguiente", Qt::RightArrow, "Siguiente" }, { "BtnUltimo", Qt::DownArrow, "Última" } };
        for (const auto& n : navegacion) {
            auto* b = new QToolButton;
            b->setObjectName(QString::fromLatin1(n.nombre));
            b->setArrowType(n.flecha);
            b->setToolTip(QString::fromUtf8(n.ayuda));
            fila->addWidget(b);
            m_navegacion.append(b);
        }
        fila->addStretch(1);
        m_cuerpo->addLayout(fila);
        // The dialog's own button row goes in last, to stand below everything else.
        m_cuerpo->addLayout(m_filaBotones);

        connect(m_nueva, &QPushButton::clicked, this, [this] { nueva(); });
        connect(m_edita, &QPushButton::clicked, this, [this] { edita(); });
        connect(m_navegacion[0], &QToolButton::clicked, this, [this] { irA(0); });
        // At either end irA clamps the position, so these two need no check of their own.
        connect(m_navegacion[1], &QToolButton::clicked, this, [this] { irA(m_pos - 1); });
        connect(m_navegacion[2], &QToolButton::clicked, this, [this] { irA(m_pos + 1); });
        connect(m_navegacion[3], &QToolButton::clicked, this, [this] { irA(int(m_ids.size()) - 1); });
        connect(m_razon, &QLineEdit::editingFinished, this, [this] { salirRazonSocial(); });
        connect(m_cuit, &QLineEdit::editingFinished, this, [this] { salirCUIT(); });
        // Tests the box as typed, on request only; neither m_r nor the modified flag changes.
        connect(chequearCbu, &QPushButton::clicked, this, [this] {
            if (ValidarCBU(m_cbu->text().trimmed()))
                MsjInfo(QStringLiteral("CBU válido."));
            else
                MsjError(QStringLiteral("CBU inválido."));
        });
        // Here this-> is needed because the local button of the same name hides the method.
        connect(cargarLogo, &QPushButton::clicked, this, [this] { this->cargarLogo(); });
        connect(borrarLogo, &QPushButton::clicked, this, [this] {
            // Deleting the logo while browsing starts an edit. That must come before m_modificado
            // is set, because edita resets the flag and the deletion would then not be saved.
            if (!m_editando)
                edita();
            m_r.Logo.clear();
            m_modificado = true;
            mostrarLogo();
        });
        // Opening the panel locks both activity buttons, so that a second addition or a deletion
        // cannot start before this one is recorded.
        connect(m_nuevaActividad, &QPushButton::clicked, this, [this] {
            m_panelActividad->show();
            m_nuevaActividad->setEnabled(false);
            m_eliminaActividad->setEnabled(false);
            m_catalogo->setFocus();
        });
        connect(grabarActividad, &QPushButton::clicked, this, [this] { this->grabarActividad(); });
        connect(m_eliminaActividad, &QPushButton::clicked, this, [this] { eliminaActividad(); });

        // textEdited comes only from the user, but the date and the combos also signal when
        // mostrar sets them. m_cargando filters those out; without it, loading would look like
        // editing.
        const auto marcar = [this] {
            if (!m_cargando)
                m_modificado = true;
        };
        for (QLineEdit* e :
            { m_razon, m_cuit, m_fantasia, m_codPostal, m_localidad, m_direccion, m_iBrutos, m_cbu })
            connect(e, &QLineEdit::textEdited, this, marcar);
        connect(m_fecha, &QDateEdit::dateChanged, this, marcar);
        connect(m_condIva, &QComboBox::currentIndexChanged, this, marcar);
        connect(m_provincia, &QComboBox::currentIndexChanged, this, marcar);
        resize(760, 600);
    }

    // Recomputes each state from m_editando, m_r, the lists and the panel instead of switching
    // single buttons, so it can be called at any point once those are up to date.
    void habilitar()
    {
        m_grupoDatos->setEnabled(m_editando);
        m_nueva->setEnabled(!m_editando);
        m_edita->setEnabled(!m_editando && m_r.IdEntidad != 0);
        // Moving away from a row in edit would drop its changes: navigation waits for OK.
        for (QToolButton* b : m_navegacion)
            b->setEnabled(!m_editando && m_ids.size() > 1);
        // Activities hang from a company's id, so a new one with id 0 cannot have them yet.
        // isHidden reads the panel's own flag, which also holds in the constructor, before the
        // dialog is on screen.
        const bool conActividades = m_r.IdEntidad != 0 && m_panelActividad->isHidden();
        m_nuevaActividad->setEnabled(conActividades);
        m_eliminaActividad->setEnabled(conActividades && m_actividades->count() > 0);
    }

    // Copies m_r to the controls. habilitar comes last because it needs the number of activities
    // just listed. setText also clears each box's modified mark, so the two exit handlers ignore
    // loaded text.
    void mostrar()
    {
        m_cargando = true;
        m_id->setText(m_r.IdEntidad == 0 ? QString() : QString::number(m_r.IdEntidad));
        m_razon->setText(m_r.RazonSocial);
        // A date box cannot be blank, so a company without a start date shows 01/01/2000, and
        // leerControles reads that back as its date.
        m_fecha->setDate(m_r.FechaInicAct.isValid() ? m_r.FechaInicAct : QDate(2000, 1, 1));
        m_cuit->setText(m_r.NroCUIT.isEmpty() ? QString() : FormatearCUIT(m_r.NroCUIT));
        ubicarCombo(m_condIva, m_r.CodCondIVA);
        m_fantasia->setText(m_r.NombreFantasia);
        ubicarCombo(m_provincia, m_r.CodigoProvincia);
        m_codPostal->setText(m_r.CodPostal);
        m_localidad->setText(m_r.Localidad);
        m_direccion->setText(m_r.Direccion);
        m_iBrutos->setText(m_r.NroIBrut);
        m_cbu->setText(m_r.CBUMiPymes);
        mostrarLogo();
        listarActividades();
        m_cargando = false;
        habilitar();
    }

    // Missing or undecodable bytes leave the label blank. Only the picture on screen is scaled, an
    // 800 x 400 logo to 160 x 80; m_r keeps the original bytes.
    void mostrarLogo()
    {
        QPixmap p;
        if (!m_r.Logo.isEmpty() && p.loadFromData(m_r.Logo))
            m_logo->setPixmap(p.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            m_logo->clear();
    }

    // The id and the logo are left out: they have no editable control and already live in m_r. A
    // combo with nothing selected gives 0.
    void leerControles()
    {
        m_r.RazonSocial = m_razon->text().trimmed();
        m_r.FechaInicAct = m_fecha->date();
        m_r.NroCUIT = CUITParaGuardar(m_cuit->text());
        m_r.CodCondIVA = m_condIva->currentData().toInt();
        m_r.NombreFantasia = m_fantasia->text().trimmed();
        m_r.CodigoProvincia = m_provincia->currentData().toInt();
        m_r.CodPostal = m_codPostal->text().trimmed();
        m_r.Localidad = m_localidad->text().trimmed();
        m_r.Direccion = m_direccion->text().trimmed();
        m_r.NroIBrut = m_iBrutos->text().trimmed();
        m_r.CBUMiPymes = m_cbu->text().trimmed();
    }

    // Does nothing while editing, because loading another company would overwrite m_r. The
    // position is clamped: with 3 companies, 3 becomes 2 and -1 becomes 0.
    void irA(int i)
    {
        if (m_ids.isEmpty() || m_editando)
            return;
        m_pos = qBound(0, i, int(m_ids.size()) - 1);
        LeerEntidadABM(m_ids[m_pos], m_r);
        mostrar();
        // Focus is set after mostrar, since a disabled button cannot take it and habilitar may
        // only now have enabled this one.
        m_edita->setFocus();
    }

    // The flag and the hidden panel must be set before mostrar, whose final habilitar reads both.
    void nueva()
    {
        NuevaEntidadABM(m_r);
        m_editando = true;
        m_modificado = false;
        m_panelActividad->hide();
        mostrar();
        m_razon->setFocus();
    }

    // Starts from the record already in m_r, without reading it again, and ignores a company that
    // has no id.
    void edita()
    {
        if (m_r.IdEntidad == 0)
            return;
        m_editando = true;
        m_modificado = false;
        habilitar();
        m_razon->setFocus();
    }

    // Passing through the box without typing changes nothing. After typing, the trade name is
    // overwritten with the company name, so a different trade name has to be entered afterwards.
    void salirRazonSocial()
    {
        if (!m_razon->isModified())
            return;
        m_razon->setModified(false);
        const QString texto = PrimeraMayuscula(m_razon->text().trimmed());
        m_razon->setText(texto);
        m_fantasia->setText(texto);
        // Set by hand because setText does not emit textEdited.
        m_modificado = true;
    }

    void salirCUIT()
    {
        if (!m_cuit->isModified())
            return;
        // Cleared because editingFinished can arrive twice, once for Enter and again when the
        // focus leaves; the second call then returns at once and the message is not repeated.
        m_cuit->setModified(false);
        const QString digitos = CUITParaGuardar(m_cuit->text());
        m_cuit->setText(digitos.isEmpty() ? QString() : FormatearCUIT(digitos));
        // Reported only: a company may have to be entered before its CUIT is put right.
        if (!digitos.isEmpty() && !EsCUITValido(digitos))
            MsjInfo(QStringLiteral("El Nro de C.U.I.T. no es válido."));
    }

    void cargarLogo()
    {
        const QString archivo = QFileDialog::getOpenFileName(
            this, QString(), QString(), QStringLiteral("Jpeg (*.Jpg *.jpg *.jpeg)"));
        if (archivo.isEmpty())
            return;
        QFile f(archivo);
        QImage prueba;
        if (!f.open(QIODevice::ReadOnly)) {
            MsjError(QStringLiteral("No se pudo leer el archivo ") + archivo);
            return;
        }
        const QByteArray bytes = f.readAll();
        // Decoding is only a test. What gets stored is the file's own bytes, so the picture is not
        // compressed a second time.
        if (!prueba.loadFromData(bytes)) {
            MsjError(QStringLiteral("El archivo no es una imagen válida: ") + archivo);
            return;
        }
        // The edit starts only once the file has passed, so cancelling or a bad file leaves the
        // dialog as it was. As with deleting, edita goes before the flag that it resets.
        if (!m_editando)
            edita();
        m_r.Logo = bytes;
        m_modificado = true;
        mostrarLogo();
    }

    // Rebuilds the list from storage; clear also deletes the old items, so no pointer to one may
    // be kept across this call.
    void listarActividades()
    {
        m_actividades->clear();
        for (const TRActividadEntidad& a : ListaActividadesEntidad(m_r.IdEntidad)) {
            auto* item = new QListWidgetItem(
                QString::number(a.CodActividad) + QStringLiteral(" - ") + a.DescActividad);
            // The assignment's own id, not the activity code, is what eliminaActividad deletes by.
            item->setData(Qt::UserRole, a.IdEntActividades);
            m_actividades->addItem(item);
        }
        // Selecting the first row gives the delete button a target without a click.
        if (m_actividades->count() > 0)
            m_actividades->setCurrentRow(0);
    }

    void grabarActividad()
    {
        const QVariantList dato = m_catalogo->currentData().toList();
        // With nothing selected the data is an empty list, so its size is not 2. The text is
        // compared as well because typing does not move the current index: with "12 - X" selected
        // and "Y" typed, nothing may be recorded.
        if (dato.size() != 2 || m_catalogo->currentText() != m_catalogo->itemText(m_catalogo->currentIndex()))
            return;
        // On failure the panel stays open with the choice in place, ready for another try.
        if (!AgregaActividadEntidad(m_r.IdEntidad, dato[0].toLongLong(), dato[1].toString()))
            return;
        listarActividades();
        // Hidden before habilitar, which keeps the activity buttons disabled while the panel is
        // open.
        m_panelActividad->hide();
        habilitar();
    }

    void eliminaActividad()
    {
        QListWidgetItem* item = m_actividades->currentItem();
        // The question is asked only when a row is selected.
        if (!item || !ConfirmaSiNo(QStringLiteral("Seguro de borrar la asignación?")))
            return;
        // The id is taken from the item before listarActividades destroys it.
        BorraActividadEntidad(item->data(Qt::UserRole).toInt());
        listarActividades();
        habilitar();
    }

    TREntidadABM m_r;
    // Read once, in the constructor, and not changed afterwards.
    QList<qint64> m_ids;
    int m_pos = 0;
    // Nothing sets this back to false: once an edit begins, the dialog stays on that company until
    // it closes.
    bool m_editando = false;
    // Counts only together with m_editando; nueva and edita reset it.
    bool m_modificado = false;
    bool m_cargando = false;

    QWidget* m_grupoDatos;
    QLabel* m_id;
    QLineEdit* m_razon;
    QDateEdit* m_fecha;
    QLineEdit* m_cuit;
    QComboBox* m_condIva;
    QLineEdit* m_fantasia;
    QComboBox* m_provincia;
    QLineEdit* m_codPostal;
    QLineEdit* m_localidad;
    QLineEdit* m_direccion;
    QLineEdit* m_iBrutos;
    QLineEdit* m_cbu;
    QLabel* m_logo;
    QListWidget* m_actividades;
    QPushButton* m_nuevaActividad;
    QPushButton* m_eliminaActividad;
    // Being hidden or not is the only record of whether an activity is being added.
    QWidget* m_panelActividad;
    QComboBox* m_catalogo;
    QPushButton* m_nueva;
    QPushButton* m_edita;
    QList<QToolButton*> m_navegacion;
};

} // namespace

// idEntidad carries the company to open on and, after OK, the one on screen, so browsing and
// pressing OK also works as a choice. With another result it keeps its value.
int AbrirEntidadesABM(qint64& idEntidad)
{
    auto* dlg = new TFrmEntidadesABM(idEntidad);
    return EjecutarYLiberar(dlg, [&](int resultado) {
        if (resultado == mrOk)
            idEntidad = dlg->idEntidad();
    });
}

// The lambda takes the id by reference so that the chosen company gets back to whoever calls the
// hook.
void RegistrarEntidadesABM()
{
    GanchosEntidadesSucursales::abrirEntidadesABM
        = [](qint64& idEntidad) { return AbrirEntidadesABM(idEntidad); };
}
