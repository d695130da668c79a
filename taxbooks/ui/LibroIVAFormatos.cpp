/*
 * Holds the dialogs that maintain the VAT book's formats and the firm's own codes. The list dialog
 * shows the stored formats and opens the editor, then reloads itself when the editor answers mrOk.
 * The editor loads one format into m_formato, shows each of its columns as a row of controls, and
 * copies the controls back only when saving. From the editor a small menu leads to the own-code
 * screens, which share one grid dialog and differ in the table and captions they are given.
 */
#include "LibroIVAFormatos.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "LibroIVA.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* boton(QWidget* padre, const QString& texto, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    // Push buttons in a QDialog are auto-default, so Enter in a line edit would press one of them;
    // this leaves Enter to the field.
    b->setAutoDefault(false);
    return b;
}

// ---- Format editor ------------------------------------------------------------------------------

class TFrmLibroIVAEditarFormato : public QDialog {
public:
    // modo 1 starts from an empty format and ignores id; other values load the format with that
    // id. The load must come before the controls are built, because they take their starting
    // values from m_formato.
    TFrmLibroIVAEditarFormato(int modo, qint64 id)
        : QDialog(PropietarioDialogo())
        , m_nuevo(modo == 1)
    {
        setObjectName(QStringLiteral("FrmLibroIVAEditarFormato"));
        setWindowTitle(QStringLiteral("Definir formato de Libro IVA"));
        if (!m_nuevo && !LeerFormatoLIVA(id, m_formato))
            m_formato.Id = 0;

        auto* raiz = new QVBoxLayout(this);
        auto* cabecera = new QGridLayout;
        m_nombre = new QLineEdit(m_formato.NombreFormato, this);
        m_nombre->setObjectName(QStringLiteral("EdtNombreFormato"));
        m_nombre->setMaxLength(40);
        // The name can be typed only for a new format; an existing one keeps its name while the
        // rest is edited.
        m_nombre->setReadOnly(!m_nuevo);
        m_titulo = new QLineEdit(m_formato.Titulo, this);
        m_titulo->setObjectName(QStringLiteral("EdtTitulo"));
        m_titulo->setMaxLength(100);
        m_titulo->setToolTip(QStringLiteral("Variables : @FDESDE; @FHASTA;  @CLASE (Ventas, Compras, Recibos)"));
        m_apaisado = new QCheckBox(QStringLiteral("Apaisado"), this);
        m_apaisado->setObjectName(QStringLiteral("ChkApaisado"));
        m_apaisado->setChecked(m_formato.Apaisado);
        m_letra = new QCheckBox(QStringLiteral("Anteponer Letra de Comprobante a su Numero, Ej.: A0001-00000707"), this);
        m_letra->setObjectName(QStringLiteral("ChkAnteponerLetra"));
        m_letra->setChecked(m_formato.AnteponerLetraCompANro);
        cabecera->addWidget(new QLabel(QStringLiteral("Formato :"), this), 0, 0);
        cabecera->addWidget(m_nombre, 0, 1);
        cabecera->addWidget(m_apaisado, 0, 2);
        cabecera->addWidget(new QLabel(QStringLiteral("Titulo :"), this), 1, 0);
        cabecera->addWidget(m_titulo, 1, 1);
        cabecera->addWidget(m_letra, 1, 2);
        cabecera->setColumnStretch(1, 1);
        raiz->addLayout(cabecera);

        auto* panel = new QWidget;
        auto* grilla = new QGridLayout(panel);
        grilla->setVerticalSpacing(2);
        const QStringList titulos = { QString(), QStringLiteral("Campo"), QStringLiteral("Título"),
            QStringLiteral("Largo"), QStringLiteral("Negrita"), QStringLiteral("Totaliza") };
        for (int i = 0; i < titulos.size(); ++i)
            grilla->addWidget(new QLabel(titulos.at(i), panel), 0, i);
        // Rows are added in column order, so the controls of column n end up at m_filas[n - 1] and
        // its data at m_formato.Columnas[n - 1]. elegirCampo() and guardar() depend on that match.
        for (int n = 1; n <= kColumnasLibroIVA; ++n)
            agregarColumna(grilla, panel, n);
        grilla->setColumnStretch(2, 1);
        auto* desplazable = new QScrollArea(this);
        desplazable->setWidget(panel);
        desplazable->setWidgetResizable(true);
        raiz->addWidget(desplazable, 1);

        auto* botones = new QHBoxLayout;
        auto* personalizados = boton(this, QStringLiteral("Campos Personalizados"), "BtnCamposPersonalizados");
        m_guardar = boton(this, QStringLiteral("&Guardar[F2]"), "BtnGuardar");
        auto* cancelar = boton(this, QStringLiteral("&Cancelar"), "BtnCancelar");
        botones->addWidget(personalizados);
        botones->addStretch();
        botones->addWidget(m_guardar);
        botones->addWidget(cancelar);
        raiz->addLayout(botones);
        // A new format can be saved at once; an existing one only after cambio() has reported an
        // edit.
        m_guardar->setEnabled(m_nuevo);

        connect(personalizados, &QPushButton::clicked, this, [] { AbrirLibroIVACustomFieldsPpal(); });
        connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        for (QLineEdit* e : { m_nombre, m_titulo }) {
            // The text is put back only when PrimeraMayuscula altered it. setText() does not emit
            // textEdited, so this correction does not count as an edit by the user.
            connect(e, &QLineEdit::editingFinished, e, [e] {
                const QString t = PrimeraMayuscula(e->text());
                if (t != e->text())
                    e->setText(t);
            });
            connect(e, &QLineEdit::textEdited, this, [this] { cambio(); });
        }
        for (QCheckBox* c : { m_apaisado, m_letra })
            connect(c, &QCheckBox::toggled, this, [this] { cambio(); });
        resize(900, 620);
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_F2) {
            // F2 follows the state of the save button, so an unchanged format is not written
            // again. The key is consumed either way; the other keys go on to QDialog, where Esc
            // closes the dialog.
            if (m_guardar->isEnabled())
                guardar();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    // The controls of one format column. They belong to the scroll panel through Qt's parent link,
    // so this struct only points to them and can be copied freely into m_filas.
    struct Fila {
        QComboBox* campo;
        QLineEdit* titulo;
        QSpinBox* ancho;
        QCheckBox* negrita;
        QCheckBox* totaliza;
    };

    static QString nombre(const char* base, int n) { return QLatin1String(base) + QString::number(n); }

    void agregarColumna(QGridLayout* grilla, QWidget* panel, int n)
    {
        Fila f;
        f.campo = new QComboBox(panel);
        f.campo->setObjectName(nombre("CmbCampo", n));
        // The blank choice carries -1 and the others their catalogue index. The position in the
        // combo is therefore the index plus one: catalogue entry 0 sits at position 1.
        f.campo->addItem(QString(), -1);
        const QList<TCampoLibroIVA>& catalogo = CamposLibroIVA();
        for (int i = 0; i < catalogo.size(); ++i)
            f.campo->addItem(catalogo.at(i).CampoPantalla, i);
        f.titulo = new QLineEdit(panel);
        f.titulo->setObjectName(nombre("EdtTitulo", n));
        f.titulo->setMaxLength(30);
        f.ancho = new QSpinBox(panel);
        f.ancho->setObjectName(nombre("SpnAncho", n));
        f.ancho->setMinimumWidth(60);
        f.negrita = new QCheckBox(panel);
        f.negrita->setObjectName(nombre("ChkNegrita", n));
        f.totaliza = new QCheckBox(panel);
        f.totaliza->setObjectName(nombre("ChkTotaliza", n));

        const TColumnaLIVA& c = m_formato.Columnas[n - 1];
        const int entrada = entradaDe(c.Campo);
        // An empty field, or one the catalogue does not have, gives -1 and so selects the blank
        // choice at position 0.
        f.campo->setCurrentIndex(entrada + 1);
        f.titulo->setText(c.Titulo);
        // Has to run before the width is set, because a spin box cuts values to its current
        // maximum. With a Largo of 8, a stored width of 12 shows as 8.
        aplicarEntrada(f, entrada);
        f.ancho->setValue(c.Ancho);
        f.negrita->setChecked(c.Negrita);
        // A stored total mark is shown only if the catalogue entry lets the field be totalled,
        // which aplicarEntrada() has just settled through the enabled state.
        f.totaliza->setChecked(c.Totaliza && f.totaliza->isEnabled());

        grilla->addWidget(new QLabel(QString::number(n), panel), n, 0);
        grilla->addWidget(f.campo, n, 1);
        grilla->addWidget(f.titulo, n, 2);
        grilla->addWidget(f.ancho, n, 3);
        grilla->addWidget(f.negrita, n, 4);
        grilla->addWidget(f.totaliza, n, 5);
        m_filas << f;

        // Connected only after the stored values are in place: cambio() uses m_guardar, which the
        // constructor creates after the rows, so a signal during loading would reach an unset
        // pointer. activated comes only from the user's choice, also when the same entry is picked
        // again, which then restores that entry's defaults.
        connect(f.campo, &QComboBox::activated, this, [this, n](int indice) { elegirCampo(n, indice - 1); });
        connect(f.titulo, &QLineEdit::textEdited, this, [this] { cambio(); });
        connect(f.ancho, &QSpinBox::valueChanged, this, [this] { cambio(); });
        connect(f.negrita, &QCheckBox::toggled, this, [this] { cambio(); });
        connect(f.totaliza, &QCheckBox::toggled, this, [this] { cambio(); });
    }

    // The catalogue entry of a stored field, -1 for none.
    static int entradaDe(const QString& campo)
    {
        if (campo.isEmpty())
            return -1;
        const QList<TCampoLibroIVA>& catalogo = CamposLibroIVA();
        // Names are compared without regard to case and the first match wins.
        for (int i = 0; i < catalogo.size(); ++i)
            if (catalogo.at(i).NomCampo.compare(campo, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Gives a default-built entry for -1, so callers can treat a blank row like any other without
    // testing the index.
    static TCampoLibroIVA entrada(int indice)
    {
        return indice >= 0 ? CamposLibroIVA().at(indice) : TCampoLibroIVA();
    }

    // Which controls of the row the entry allows.
    static void aplicarEntrada(Fila& f, int indice)
    {
        const TCampoLibroIVA e = entrada(indice);
        f.titulo->setEnabled(indice >= 0);
        // Largo is the widest the column may be. Lowering the maximum also lowers a larger value
        // already in the box, and a Largo of 0 locks the control.
        f.ancho->setMaximum(e.Largo);
        f.ancho->setEnabled(e.Largo != 0);
        f.negrita->setEnabled(indice >= 0);
        f.totaliza->setEnabled(e.Totaliza);
    }

    // Loads the defaults of a newly chosen catalogue entry into row n, replacing the title, width
    // and marks the user had there. n counts from 1, while indice is the catalogue index, -1 for
    // blank.
    void elegirCampo(int n, int indice)
    {
        Fila& f = m_filas[n - 1];
        const TCampoLibroIVA e = entrada(indice);
        // The new maximum must be in place before the width is set. Going from a field with Largo
        // 10 to one with 40, the value 40 would otherwise be cut to 10.
        aplicarEntrada(f, indice);
        f.titulo->setText(e.CampoPantalla);
        f.ancho->setValue(e.Largo);
        f.negrita->setChecked(e.Negrita);
        f.totaliza->setChecked(e.Totaliza);
        m_formato.Columnas[n - 1].EsImporte = e.EsImporte == 1;
        cambio();
    }

    void cambio() { m_guardar->setEnabled(true); }

    // Copies the controls into m_formato and lets GrabarFormatoLIVA decide. Only Grabado closes
    // the dialog, with the accepted result the list waits for; otherwise it stays open with the
    // edits, and a problem with the name moves the focus to that field.
    void guardar()
    {
        m_formato.NombreFormato = m_nombre->text().trimmed();
        m_formato.Titulo = m_titulo->text();
        m_formato.Apaisado = m_apaisado->isChecked();
        m_formato.AnteponerLetraCompANro = m_letra->isChecked();
        for (int n = 1; n <= kColumnasLibroIVA; ++n) {
            const Fila& f = m_filas.at(n - 1);
            TColumnaLIVA& c = m_formato.Columnas[n - 1];
            // The item data is the catalogue index, not the combo position. Field name and amount
            // flag come from the catalogue entry, while title, width and marks come from the row
            // as the user left it.
            const TCampoLibroIVA e = entrada(f.campo->currentData().toInt());
            c.Campo = e.NomCampo;
            c.Titulo = f.titulo->text();
            c.Ancho = f.ancho->value();
            c.Negrita = f.negrita->isChecked();
            c.EsImporte = e.EsImporte == 1;
            c.Totaliza = f.totaliza->isChecked();
        }
        switch (GrabarFormatoLIVA(m_formato, m_nuevo)) {
        case TGrabacionFormato::Grabado:
            accept();
            return;
        case TGrabacionFormato::NombreVacio:
        case TGrabacionFormato::NombreRepetido:
            m_nombre->setFocus();
            return;
        case TGrabacionFormato::Fallo:
            return;
        }
    }

    bool m_nuevo;
    TFormatoLIVA m_formato;
    QLineEdit* m_nombre;
    QLineEdit* m_titulo;
    QCheckBox* m_apaisado;
    QCheckBox* m_letra;
    QPushButton* m_guardar;
    QList<Fila> m_filas;
};

// ---- List of formats ----------------------------------------------------------------------------

class TFrmLibroIVAABM : public QDialog {
public:
    // Builds the list and fills it at the end, since refrescar() needs the grid and both buttons
    // to exist.
    TFrmLibroIVAABM()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmLibroIVAABM"));
        setWindowTitle(QStringLiteral("ABM Formatos Libro IVA"));
        auto* raiz = new QVBoxLayout(this);
        m_grilla = new QTableWidget(0, 1, this);
        m_grilla->setObjectName(QStringLiteral("GrdFormatos"));
        m_grilla->setHorizontalHeaderLabels({ QStringLiteral("Formato") });
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        raiz->addWidget(m_grilla, 1);
        auto* botones = new QHBoxLayout;
        auto* nueva = boton(this, QStringLiteral("&Nueva"), "BtnNueva");
        m_edita = boton(this, QStringLiteral("&Edita"), "BtnEdita");
        m_borrar = boton(this, QStringLiteral("&Borrar"), "BtnBorrar");
        botones->addWidget(nueva);
        botones->addWidget(m_edita);
        botones->addWidget(m_borrar);
        botones->addStretch();
        raiz->addLayout(botones);
        connect(nueva, &QPushButton::clicked, this, [this] {
            // The new format's id is not known here, so the reload selects the first row; after an
            // edit the id is passed and the same format stays selected.
            if (AbrirLibroIVAEditarFormato(1, 0) == mrOk)
                refrescar();
        });
        connect(m_edita, &QPushButton::clicked, this, [this] {
            const qint64 id = actual();
            // actual() gives 0 when no row is current, and then no editor opens.
            if (id > 0 && AbrirLibroIVAEditarFormato(0, id) == mrOk)
                refrescar(id);
        });
        connect(m_borrar, &QPushButton::clicked, this, [this] { borrar(); });
        // Double-clicking goes through the button, so it does nothing while the button is
        // disabled.
        connect(m_grilla, &QTableWidget::doubleClicked, m_edita, &QPushButton::click);
        refrescar();
        resize(420, 360);
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_F2) {
            accept();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    // The format id travels in the row's item under Qt::UserRole, put there by refrescar(); the
    // visible text is only the name.
    qint64 actual() const
    {
        const int fila = m_grilla->currentRow();
        return fila >= 0 ? m_grilla->item(fila, 0)->data(Qt::UserRole).toLongLong() : 0;
    }

    // Reloads the whole list from storage. The row to select starts at 0 and moves only if the
    // wanted id is found, so a call without an id lands on the first format. With an empty list
    // nothing is selected and editing and deleting are disabled.
    void refrescar(qint64 seleccionar = 0)
    {
        const QList<TFormatoLIVALista> formatos = ListaFormatosLIVA();
        m_grilla->setRowCount(int(formatos.size()));
        int fila = 0;
        for (int i = 0; i < formatos.size(); ++i) {
            auto* item = new QTableWidgetItem(formatos.at(i).NombreFormato);
            item->setData(Qt::UserRole, formatos.at(i).Id);
            m_grilla->setItem(i, 0, item);
            if (formatos.at(i).Id == seleccionar)
                fila = i;
        }
        if (!formatos.isEmpty())
            m_grilla->selectRow(fila);
        m_edita->setEnabled(!formatos.isEmpty());
        m_borrar->setEnabled(!formatos.isEmpty());
    }

    void borrar()
    {
        const int fila = m_grilla->currentRow();
        if (fila < 0)
            return;
        const QString nombreFormato = m_grilla->item(fila, 0)->text();
        if (!ConfirmaSiNo(QStringLiteral("Seguro de borrar formato \"%1\"?").arg(nombreFormato)))
            return;
        // The list is reloaded only if the deletion succeeded, and the selection then goes back to
        // the first row.
        if (BorrarFormatoLIVA(actual()))
            refrescar();
    }

    QTableWidget* m_grilla;
    QPushButton* m_edita;
    QPushButton* m_borrar;
};

// ---- Own codes ----------------------------------------------------------------------------------

// The grid of own codes; a cell still being typed in is posted before the question on leaving.
class TGrillaCodigos : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // state() is protected in QAbstractItemView, as are the commit and close calls below, which is
    // why the grid is a subclass.
    bool editando() const { return state() == EditingState; }
    // Writes the open cell editor's text into its cell and closes the editor. It acts only if the
    // focused widget lies inside this grid, so that it does not commit some other control.
    void postear()
    {
        QWidget* editor = QApplication::focusWidget();
        if (!editando() || !editor || !isAncestorOf(editor))
            return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

// Edits the firm's own codes of one table. Row i of the grid stands for m_codigos[i] from loading
// to saving, so the rows must not be sorted or removed in between.
class TFrmLibroIVACodigos : public QDialog {
public:
    TFrmLibroIVACodigos(TCodigosPropios tabla, const QString& titulo, const QString& columnaSistema,
        const QString& columnaPropia)
        : QDialog(PropietarioDialogo())
        , m_tabla(tabla)
    {
        setObjectName(QStringLiteral("FrmLibroIVACodigos"));
        setWindowTitle(titulo);
        auto* raiz = new QVBoxLayout(this);
        m_grilla = new TGrillaCodigos(0, 2, this);
        m_grilla->setObjectName(QStringLiteral("GrdCodigos"));
        m_grilla->setHorizontalHeaderLabels({ columnaSistema, columnaPropia });
        m_grilla->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_grilla->verticalHeader()->hide();
        raiz->addWidget(m_grilla, 1);
        auto* botones = new QHBoxLayout;
        auto* salir = boton(this, QStringLiteral("&Salir"), "BtnSalir");
        botones->addStretch();
        botones->addWidget(salir);
        raiz->addLayout(botones);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);

        const qint64 entidad = GetIdEntidadActiva();
        // Seeding comes before reading so that the list read next already includes whatever it
        // stored.
        SembrarCodigosPropios(tabla, entidad);
        m_codigos = LeerCodigosPropios(tabla, entidad);
        m_grilla->setRowCount(int(m_codigos.size()));
        for (int i = 0; i < m_codigos.size(); ++i) {
            auto* nombre = new QTableWidgetItem(m_codigos.at(i).NombreSistema);
            // The system's name is only a label; the second column is the one that can be typed
            // in.
            nombre->setFlags(nombre->flags() & ~Qt::ItemIsEditable);
            m_grilla->setItem(i, 0, nombre);
            m_grilla->setItem(i, 1, new QTableWidgetItem(m_codigos.at(i).CodPropio));
        }
        // Connected after the grid is filled, so that loading the codes does not count as an edit.
        connect(m_grilla, &QTableWidget::itemChanged, this, [this] { m_editado = true; });
        resize(460, 480);
    }

    // Esc and "&Salir" both come here: edits are saved, dropped or kept on screen as the user says.
    void reject() override
    {
        // Must come before m_editado is tested: committing the open cell is what raises
        // itemChanged, and a first edit still being typed would otherwise close without the
        // question.
        m_grilla->postear();
        if (m_editado) {
            const int r = MsjConBotones(windowTitle(), QStringLiteral("Desea guardar los cambios realizados?"),
                mtConfirmation, { mbYes, mbNo, mbCancel }, {});
            // Returning without QDialog::reject() is what keeps the dialog open. Cancel does so
            // here, and a failed save does so below; answering no skips the save and closes.
            if (r == mrCancel)
                return;
            if (r == mrYes) {
                // The codes are collected from the grid only now, so m_codigos keeps the loaded
                // values until the user agrees to save.
                for (int i = 0; i < m_codigos.size(); ++i)
                    m_codigos[i].CodPropio = m_grilla->item(i, 1)->text();
                if (!GrabarCodigosPropios(m_tabla, m_codigos))
                    return;
            }
        }
        QDialog::reject();
    }

private:
    TCodigosPropios m_tabla;
    TGrillaCodigos* m_grilla;
    QList<TCodigoPropio> m_codigos;
    bool m_editado = false;
};

// Runs the shared code dialog for one table. The Enter-as-Tab state is read before anything
// changes it, so that it can be put back once the dialog has ended.
void abrirCodigos(TCodigosPropios tabla, const QString& titulo, const QString& sistema, const QString& propia,
    bool sinEnterComoTab)
{
    // The grid edits its cells with Enter; the first two screens turn Enter-as-Tab off meanwhile.
    const bool enterComoTab = EnterComoTabActivo();
    if (sinEnterComoTab)
        DesactivarEnterComoTab();
    auto* f = new TFrmLibroIVACodigos(tabla, titulo, sistema, propia);
    if (DtMod)
        AjustarFormASkin(f, DtMod->EntidadTexto(QStringLiteral("Skin")));
    EjecutarYLiberar(f, [](int) { });
    // Turned on again only if it was on at the start, so a user who works without it does not find
    // it enabled afterwards.
    if (enterComoTab)
        ActivarEnterComoTab();
}

// The open list dialog, if there is one. QPointer turns null by itself when the dialog is
// destroyed, so the list can be opened again without resetting anything by hand.
QPointer<TFrmLibroIVAABM> g_abm;

} // namespace

void AbrirLibroIVAABM()
{
    // Only one list may be open; a second request gets a message naming the window.
    if (g_abm) {
        MsjInfo(g_abm->windowTitle() + QStringLiteral(", ya se encuentra abierto"));
        return;
    }
    g_abm = new TFrmLibroIVAABM;
    EjecutarYLiberar(g_abm, [](int) { });
}

int AbrirLibroIVAEditarFormato(int modo, qint64 idFormato)
{
    // The dialog's result is passed straight back; the list compares it with mrOk to decide
    // whether to reload.
    return EjecutarYLiberar(new TFrmLibroIVAEditarFormato(modo, idFormato), [](int) { });
}

void AbrirLibroIVACustomFieldsPpal()
{
    auto* d = new QDialog(PropietarioDialogo());
    d->setObjectName(QStringLiteral("FrmLibroIVACustomFieldsPpal"));
    d->setWindowTitle(QStringLiteral("Libro de IVA - Campos Personalizados"));
    auto* raiz = new QVBoxLayout(d);
    // Adds one button to the menu and ties it to a plain function that opens a screen. The
    // pointers are captured by value, and the layout order is the order of the calls below.
    const auto agregar = [d, raiz](const QString& texto, const char* nombre, void (*abrir)()) {
        QPushButton* b = boton(d, texto, nombre);
        raiz->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, d, abrir);
    };
    agregar(QStringLiteral("Tipo de Comprobante"), "BtnTiposComprobante", AbrirLibroIVATiposCustom);
    agregar(QStringLiteral("Condicion de IVA"), "BtnCondicionIVA", AbrirLibroIvaCodCondIVACustom);
    agregar(QStringLiteral("Tipo de Documento"), "BtnTiposDocumento", AbrirLibroIvaTiposDocCustom);
    QPushButton* salir = boton(d, QStringLiteral("&Salir"), "BtnSalir");
    raiz->addWidget(salir);
    QObject::connect(salir, &QPushButton::clicked, d, &QDialog::reject);
    // The width is fixed; the height is asked for only now, when all the buttons are in the
    // layout.
    d->resize(300, d->sizeHint().height());
    EjecutarYLiberar(d, [](int) { });
}

void AbrirLibroIVATiposCustom()
{
    abrirCodigos(TCodigosPropios::Comprobantes, QStringLiteral("Tipos de comprobantes personalizados"),
        QStringLiteral("Comprobante"), QStringLiteral("Cod.Propio"), true);
}

void AbrirLibroIvaCodCondIVACustom()
{
    abrirCodigos(TCodigosPropios::CondicionesIVA, QStringLiteral("Condiciones de IVA personalizados"),
        QStringLiteral("Condicion IVA"), QStringLiteral("Cod.Personalizado"), true);
}

void AbrirLibroIvaTiposDocCustom()
{
    // The last argument is false, so Enter-as-Tab stays as it is while this screen is open.
    abrirCodigos(TCodigosPropios::TiposDocumento, QStringLiteral("Tipos de Documentos Personalizados"),
        QStringLiteral("Tipo Documento"), QStringLiteral("T Doc.Personalizado"), false);
}
