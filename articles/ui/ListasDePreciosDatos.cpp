/*
 * Edits one price list record in a modal dialog and saves it. The entry function reads or
 * initialises the record, keeps a copy, and gives the dialog a reference to the original; the
 * dialog builds its controls, loads them from the record, and writes them back only after
 * validation passes. On acceptance the entry function compares record and copy to decide whether
 * to save. The controls depend on one another: the chosen set governs the categories field, the
 * grouping boxes govern the set and the brand panel, and the list type governs the label format
 * number.
 */
#include "ListasDePreciosDatos.h"

#include "DlgComun.h"
#include "DlgFecha.h"
#include "ListasPrecios.h"
#include "PreciosArticulos.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkRConj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

const QString kErrorRubros = QStringLiteral("Valor Incorrecto en Rubros. Ej.: 0-2047");

// Stores each option's key as item data; elegir() searches by that key and guardar() reads it
// back.
void llenar(QComboBox* combo, const QList<TOpcionLista>& opciones)
{
    for (const TOpcionLista& o : opciones)
        combo->addItem(o.nombre, o.clave);
}

// A null key clears the selection, and so does a key that is not in the combo, since findData then
// returns -1.
void elegir(QComboBox* combo, const QVariant& clave, Qt::MatchFlags comparacion = Qt::MatchExactly)
{
    combo->setCurrentIndex(clave.isNull() ? -1 : combo->findData(clave, Qt::UserRole, comparacion));
}

// Works directly on the caller's record, so that record must outlive the dialog. The sets are read
// once, before construir(), which fills the set combo from them.
class TFrmListasDePreciosDatos : public DialogoBase {
public:
    TFrmListasDePreciosDatos(TRListaPrecio& lista, bool nueva)
        : DialogoBase(PropietarioDialogo(), false)
        , m_l(lista)
        , m_conjuntos(ConjuntosListaPrecio())
    {
        setObjectName(QStringLiteral("FrmListasDePreciosDatos"));
        setWindowTitle(nueva ? QStringLiteral("Nueva Lista de Precios") : lista.Titulo);
        construir();
        cargar();
        // Signals are connected after cargar(), so filling the controls does not run these
        // handlers. That is why the two state functions are called by hand at the end of the
        // constructor.
        connect(m_tipo, &QComboBox::currentIndexChanged, this, [this] { tipoCambiado(); });
        // activated comes only from a choice by the user, not from setCurrentIndex, so showing a
        // stored set never overwrites its stored categories.
        connect(m_conjunto, &QComboBox::activated, this, [this] { conjuntoElegido(); });
        connect(m_rubros, &QLineEdit::editingFinished, this, [this] { validarRubros(); });
        connect(m_agrupaConj, &QCheckBox::toggled, this, [this] { agrupacionCambiada(); });
        connect(m_agrupaMarca, &QCheckBox::toggled, this, [this] { agrupacionCambiada(); });
        connect(m_quitaMarca, &QPushButton::clicked, this, [this] { quitarMarca(); });
        connect(m_calendario, &QPushButton::clicked, this, [this] { elegirFecha(); });
        connect(m_quitaFecha, &QPushButton::clicked, this, [this] {
            m_desde = QDate();
            mostrarFecha();
        });
        for (int n = 0; n < 4; ++n)
            connect(m_precio[n], &QComboBox::activated, this, [this, n] {
                // Picking a price type proposes its name as the column title, cut to the 20
                // characters the title field accepts. It replaces a title typed earlier.
                m_tituloCol[n]->setText(m_precio[n]->currentText().left(20));
            });
        agrupacionCambiada();
        tipoCambiado();
        // Cancelling by mouse leaves the categories field without checking it.
        botonCancelar()->setFocusPolicy(Qt::TabFocus);
        m_titulo->setFocus();
    }

    void done(int resultado) override
    {
        // Raised before the base class closes the window, because closing can take the focus from
        // the categories field and fire editingFinished; validarRubros() then stays quiet instead
        // of showing an error over a closing dialog.
        m_cerrando = true;
        DialogoBase::done(resultado);
    }

protected:
    bool validar() override
    {
        // The text is checked only when it can be edited. With a set that brings its own range the
        // field is disabled, and the user could not correct it.
        if (m_rubros->isEnabled() && ExpandirRangos(m_rubros->text()).isEmpty()) {
            MsjError(kErrorRubros);
            m_rubros->setFocus();
            return false;
        }
        // Runs only after the check, so a rejected dialog leaves the controls uncopied and the
        // record as it was, except for a brand already removed with its button.
        guardar();
        return true;
    }

private:
    void construir()
    {
        auto* general = new QGroupBox(this);
        auto* g = new QFormLayout(general);
        m_titulo = new QLineEdit(general);
        m_titulo->setObjectName(QStringLiteral("EdtTitulo"));
        m_titulo->setMaxLength(50);
        g->addRow(QStringLiteral("Titulo"), m_titulo);
        m_tipo = new QComboBox(general);
        m_tipo->setObjectName(QStringLiteral("CmbTipoLista"));
        m_tipo->addItem(QStringLiteral("Standard"), int(kListaStandard));
        m_tipo->addItem(QStringLiteral("Etiquetas"), int(kListaEtiquetas));
        g->addRow(QStringLiteral("Tipo de Lista"), m_tipo);
        m_nroEti = new QSpinBox(general);
        m_nroEti->setObjectName(QStringLiteral("EdtNroEtiqueta"));
        // The value is stored in a quint8, so 255 is the highest that fits, and 1 the lowest the
        // dialog offers.
        m_nroEti->setRange(1, 255);
        m_lblNroEti = new QLabel(QStringLiteral("Nro. Formato Etiqueta :"), general);
        g->addRow(m_lblNroEti, m_nroEti);
        m_conjunto = new QComboBox(general);
        m_conjunto->setObjectName(QStringLiteral("CmbConjunto"));
        // Items are added in the order of m_conjuntos with nothing in between; conjuntoActual()
        // relies on combo index and list index being equal.
        for (const TOpcionLista& o : m_conjuntos)
            m_conjunto->addItem(o.nombre, o.clave);
        g->addRow(QStringLiteral("Conjunto a Incluir"), m_conjunto);
        m_rubros = new QLineEdit(general);
        m_rubros->setObjectName(QStringLiteral("EdtRubros"));
        m_rubros->setMaxLength(255);
        g->addRow(QStringLiteral("Rubros a Incluir"), m_rubros);
        m_agrupaConj = caja(QStringLiteral("Agrupar por Conjuntos y Rubros"), QStringLiteral("ChkAgrupaXConjYRubros"));
        m_agrupaMarca = caja(QStringLiteral("Agrupar por Marcas"), QStringLiteral("ChkAgrupaXMarca"));
        auto* agrupa = new QHBoxLayout;
        agrupa->addWidget(m_agrupaConj);
        agrupa->addWidget(m_agrupaMarca);
        g->addRow(agrupa);

        m_panelMarca = new QGroupBox(QStringLiteral("Filtra por Marca"), this);
        m_panelMarca->setObjectName(QStringLiteral("PnlMarca"));
        auto* pm = new QHBoxLayout(m_panelMarca);
        m_marca = new QComboBox(m_panelMarca);
        m_marca->setObjectName(QStringLiteral("CmbMarca"));
        llenar(m_marca, MarcasListaPrecio());
        m_quitaMarca = new QPushButton(QStringLiteral("Quitar"), m_panelMarca);
        m_quitaMarca->setObjectName(QStringLiteral("BtnQuitaMarca"));
        // In a dialog, Enter can press an autoDefault button; without this, Enter on this panel
        // could remove the brand.
        m_quitaMarca->setAutoDefault(false);
        // Adding the box to the panel's layout makes it a child of the panel, so disabling the
        // panel disables this box along with the brand combo.
        m_imprimeMarcas = caja(QStringLiteral("Incluye columna de Marcas"), QStringLiteral("ChkImprimeMarcas"));
        pm->addWidget(m_marca, 1);
        pm->addWidget(m_quitaMarca);
        pm->addWidget(m_imprimeMarcas);

        auto* precios = new QGroupBox(QStringLiteral("Columnas de Precios"), this);
        auto* gp = new QGridLayout(precios);
        const QList<TOpcionLista> tipos = TiposPrecioListaPrecio();
        // Index n stands for column n + 1 throughout: the same n picks the grid row, the three
        // controls and the entries of the record's arrays. Rows 0 to 3 are used here, and the box
        // that follows takes row 4.
        for (int n = 0; n < 4; ++n) {
            gp->addWidget(new QLabel(QStringLiteral("Columna %1").arg(n + 1), precios), n, 0);
            m_precio[n] = new QComboBox(precios);
            m_precio[n]->setObjectName(QStringLiteral("CmbPrecioCol%1").arg(n + 1));
            llenar(m_precio[n], tipos);
            m_tituloCol[n] = new QLineEdit(precios);
            m_tituloCol[n]->setObjectName(QStringLiteral("EdtTituloCol%1").arg(n + 1));
            m_tituloCol[n]->setMaxLength(20);
            m_activa[n] = new QCheckBox(QStringLiteral("Activa"), precios);
            m_activa[n]->setObjectName(QStringLiteral("ChkCol%1Activa").arg(n + 1));
            gp->addWidget(m_precio[n], n, 1);
            gp->addWidget(m_tituloCol[n], n, 2);
            gp->addWidget(m_activa[n], n, 3);
        }
        m_sinPrecio = caja(QStringLiteral("Imprimir Articulos sin Precios"), QStringLiteral("ChkImprimeArtsConPrecioCero"));
        gp->addWidget(m_sinPrecio, 4, 1, 1, 3);

        auto* opciones = new QGroupBox(QStringLiteral("Opciones"), this);
        auto* go = new QGridLayout(opciones);
        m_divisa = new QComboBox(opciones);
        m_divisa->setObjectName(QStringLiteral("CmbDivisa"));
        llenar(m_divisa, DivisasListaPrecio());
        m_fuente = new QComboBox(opciones);
        m_fuente->setObjectName(QStringLiteral("CmbFuente"));
        // The report accepts sizes from 6 to 14, so a record may hold one that is not offered
        // here; cargar() then shows no selection and guardar() keeps the stored size.
        for (int t : { 7, 8, 9, 10 })
            m_fuente->addItem(QString::number(t), t);
        m_recargo = new QDoubleSpinBox(opciones);
        m_recargo->setObjectName(QStringLiteral("EdtRecargo"));
        m_recargo->setRange(-99999999.99, 99999999.99);
        m_recargo->setDecimals(2);
        m_digitos = new QSpinBox(opciones);
        m_digitos->setObjectName(QStringLiteral("EdtDigitosSig"));
        // The limits are those of a signed 8-bit integer, so negative values are accepted too.
        m_digitos->setRange(-128, 127);
        m_desdeTexto = new QLineEdit(opciones);
        m_desdeTexto->setObjectName(QStringLiteral("EdtPreciosDesde"));
        // Read-only because the text is just a rendering of m_desde; the date changes only through
        // the two buttons beside it.
        m_desdeTexto->setReadOnly(true);
        m_calendario = new QPushButton(QStringLiteral("..."), opciones);
        m_calendario->setObjectName(QStringLiteral("BtnFechaDesde"));
        m_quitaFecha = new QPushButton(QStringLiteral("Quitar"), opciones);
        m_quitaFecha->setObjectName(QStringLiteral("BtnQuitaFecha"));
        for (QPushButton* b : { m_calendario, m_quitaFecha })
            b->setAutoDefault(false);
        // Next free grid row. It advances with the last widget placed in each row, so a new
        // control must be added before that increment or start a row of its own.
        int fila = 0;
        go->addWidget(new QLabel(QStringLiteral("Divisa del Listado :"), opciones), fila, 0);
        go->addWidget(m_divisa, fila, 1);
        go->addWidget(new QLabel(QStringLiteral("Fuente :"), opciones), fila, 2);
        go->addWidget(m_fuente, fila++, 3);
        go->addWidget(new QLabel(QStringLiteral("Recargo En Lista %"), opciones), fila, 0);
        go->addWidget(m_recargo, fila, 1);
        go->addWidget(new QLabel(QStringLiteral("Digitos Significativos"), opciones), fila, 2);
        go->addWidget(m_digitos, fila++, 3);
        auto* desde = new QHBoxLayout;
        desde->addWidget(m_desdeTexto, 1);
        desde->addWidget(m_calendario);
        desde->addWidget(m_quitaFecha);
        go->addWidget(new QLabel(QStringLiteral("Solo Con Precios Modificados Desde :"), opciones), fila, 0, 1, 2);
        go->addLayout(desde, fila++, 2, 1, 2);
        m_incluyeTitulos = caja(QStringLiteral("Incluye Títulos"), QStringLiteral("ChkIncluyeTitulos"));
        m_conIva = caja(QStringLiteral("Precios Incluyen I.V.A."), QStringLiteral("ChkPreciosConIva"));
        m_conImpuestos = caja(QStringLiteral("Precios Incluyen Impuestos"), QStringLiteral("ChkPreciosConImpuestos"));
        m_codExtenso = caja(QStringLiteral("Reemplazar Cod x Código Extenso"), QStringLiteral("ChkCodigoExtenso"));
        m_encuadra = caja(QStringLiteral("Encuadra Detalle"), QStringLiteral("ChkEncuadraDetalle"));
        m_soloOfertas = caja(QStringLiteral("Imprime solo Articulos en Oferta"), QStringLiteral("ChkSoloOfertas"));
        m_enfatiza = caja(QStringLiteral("Enfatiza Articulos en Oferta"), QStringLiteral("ChkEnfatizaOfertas"));
        m_conStock = caja(QStringLiteral("Solo Productos con Stock"), QStringLiteral("ChkSoloProductosConStock"));
        const QList<QCheckBox*> cajas { m_incluyeTitulos, m_conIva, m_conImpuestos, m_codExtenso, m_encuadra,
            m_soloOfertas, m_enfatiza, m_conStock };
        // Two boxes per row, each spanning two grid columns. The boxes start at row 3, so i = 5
        // goes to row 3 + 5 / 2 = 5, column (5 % 2) * 2 = 2.
        for (int i = 0; i < cajas.size(); ++i)
            go->addWidget(cajas.at(i), fila + i / 2, (i % 2) * 2, 1, 2);
        // Rounds up so that an odd last box still takes a whole row: 8 boxes give 9 / 2 = 4 rows
        // and the messages start at row 7; 9 boxes would give 5.
        fila += int(cajas.size() + 1) / 2;
        m_mensaje1 = new QLineEdit(opciones);
        m_mensaje1->setObjectName(QStringLiteral("EdtMensajeInf1"));
        m_mensaje1->setMaxLength(50);
        m_mensaje2 = new QLineEdit(opciones);
        m_mensaje2->setObjectName(QStringLiteral("EdtMensajeInf2"));
        m_mensaje2->setMaxLength(50);
        go->addWidget(new QLabel(QStringLiteral("Mensaje Inferior 1"), opciones), fila, 0);
        go->addWidget(m_mensaje1, fila++, 1, 1, 3);
        go->addWidget(new QLabel(QStringLiteral("Mensaje Inferior 2"), opciones), fila, 0);
        go->addWidget(m_mensaje2, fila++, 1, 1, 3);

        m_cuerpo->addWidget(general);
        m_cuerpo->addWidget(m_panelMarca);
        m_cuerpo->addWidget(precios);
        m_cuerpo->addWidget(opciones);
        resize(640, sizeHint().height());
    }

    // The box is created under the dialog and moves to the group whose layout receives it, so it
    // can be created before knowing its container.
    QCheckBox* caja(const QString& texto, const QString& nombre)
    {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(nombre);
        return c;
    }

    // Copies the record into the controls. It needs the combos already filled by construir(),
    // since selecting a key in an empty combo selects nothing.
    void cargar()
    {
        m_titulo->setText(m_l.Titulo);
        elegir(m_tipo, int(m_l.TipoLista));
        // A stored 0 is shown as 1, and guardar() then writes 1.
        m_nroEti->setValue(qMax<int>(1, m_l.NroEtiFomrsIni));
        elegir(m_conjunto, m_l.IdConjunto);
        m_rubros->setText(m_l.Rubros);
        m_agrupaConj->setChecked(m_l.AgrupaXConjYRubros);
        m_agrupaMarca->setChecked(m_l.AgrupaXMarca);
        // Id 0 means no brand and becomes a null key, which leaves the combo empty. On the way
        // back an empty combo yields an invalid QVariant, whose toInt() is 0 again.
        elegir(m_marca, m_l.IdMarca == 0 ? QVariant() : QVariant(m_l.IdMarca));
        m_imprimeMarcas->setChecked(m_l.ImprimeMarcas);
        for (int n = 0; n < 4; ++n) {
            // Stored name and item key are compared after both pass through ColumnaPrecioArticulo,
            // so two spellings that resolve to the same column match. A name that resolves to
            // nothing leaves the combo empty.
            const QString columna = ColumnaPrecioArticulo(m_l.PrecioColEqEnArticulos[n]);
            m_precio[n]->setCurrentIndex(-1);
            for (int i = 0; i < m_precio[n]->count(); ++i)
                if (!columna.isEmpty() && ColumnaPrecioArticulo(m_precio[n]->itemData(i).toString()) == columna)
                    m_precio[n]->setCurrentIndex(i);
            m_tituloCol[n]->setText(m_l.TituloCol[n]);
            m_activa[n]->setChecked(m_l.ColActiva[n]);
        }
        m_sinPrecio->setChecked(m_l.ImprimeArtsConPrecioCero);
        elegir(m_divisa, QString(m_l.DivisaListado));
        elegir(m_fuente, m_l.FuenteTamanio);
        m_recargo->setValue(m_l.RecargoLista);
        m_digitos->setValue(m_l.DigitosSig);
        m_desde = m_l.SoloConPreciosModifDesde;
        mostrarFecha();
        m_incluyeTitulos->setChecked(m_l.IncluyeTitulos);
        m_conIva->setChecked(m_l.PreciosConIva);
        m_conImpuestos->setChecked(m_l.PreciosConImpuestos);
        m_codExtenso->setChecked(m_l.CodigoExtenso);
        m_encuadra->setChecked(m_l.EncuadraDetalle);
        m_soloOfertas->setChecked(m_l.SoloOfertas);
        m_enfatiza->setChecked(m_l.EnfatizaOfertas);
        m_conStock->setChecked(m_l.SoloProductosConStock);
        m_mensaje1->setText(m_l.MensajeInf1);
        m_mensaje2->setText(m_l.MensajeInf2);
        // Only enables or disables the field. Calling conjuntoElegido() here would replace the
        // stored categories with those of the set.
        rubrosSegunConjunto();
    }

    // Copies the controls back into the record, including disabled and hidden ones. A brand filter
    // or label number that does not apply at the moment is therefore kept and reappears if the
    // option is switched back. The list's id is not touched.
    void guardar()
    {
        m_l.Titulo = m_titulo->text();
        m_l.TipoLista = quint8(m_tipo->currentData().toInt());
        m_l.NroEtiFomrsIni = quint8(m_nroEti->value());
        m_l.IdConjunto = m_conjunto->currentData().toInt();
        m_l.Rubros = m_rubros->text();
        m_l.AgrupaXConjYRubros = m_agrupaConj->isChecked();
        m_l.AgrupaXMarca = m_agrupaMarca->isChecked();
        m_l.IdMarca = m_marca->currentData().toInt();
        m_l.ImprimeMarcas = m_imprimeMarcas->isChecked();
        for (int n = 0; n < 4; ++n) {
            // With nothing selected the stored name stays, so a price column that cargar() could
            // not match is not erased by accepting the dialog.
            if (m_precio[n]->currentIndex() >= 0)
                m_l.PrecioColEqEnArticulos[n] = m_precio[n]->currentData().toString();
            m_l.TituloCol[n] = m_tituloCol[n]->text();
            m_l.ColActiva[n] = m_activa[n]->isChecked();
        }
        m_l.ImprimeArtsConPrecioCero = m_sinPrecio->isChecked();
        const QString divisa = m_divisa->currentData().toString();
        // The record holds a single character, so only the first one of the key is used; without a
        // selection or with an empty key it becomes 'P'.
        m_l.DivisaListado = divisa.isEmpty() ? QChar(u'P') : divisa.at(0);
        m_l.FuenteTamanio = m_fuente->currentData().isValid() ? m_fuente->currentData().toInt() : m_l.FuenteTamanio;
        m_l.RecargoLista = m_recargo->value();
        m_l.DigitosSig = m_digitos->value();
        m_l.SoloConPreciosModifDesde = m_desde;
        m_l.IncluyeTitulos = m_incluyeTitulos->isChecked();
        m_l.PreciosConIva = m_conIva->isChecked();
        m_l.PreciosConImpuestos = m_conImpuestos->isChecked();
        m_l.CodigoExtenso = m_codExtenso->isChecked();
        m_l.EncuadraDetalle = m_encuadra->isChecked();
        m_l.SoloOfertas = m_soloOfertas->isChecked();
        m_l.EnfatizaOfertas = m_enfatiza->isChecked();
        m_l.SoloProductosConStock = m_conStock->isChecked();
        m_l.MensajeInf1 = m_mensaje1->text();
        m_l.MensajeInf2 = m_mensaje2->text();
    }

    // Null when no set is selected. The pointer stays valid for the life of the dialog because
    // m_conjuntos is const and is never resized.
    const TOpcionLista* conjuntoActual() const
    {
        const int i = m_conjunto->currentIndex();
        return i >= 0 && i < m_conjuntos.size() ? &m_conjuntos.at(i) : nullptr;
    }

    // Categories are typed only under the all-articles set; any other set gives its own range.
    void rubrosSegunConjunto()
    {
        const TOpcionLista* c = conjuntoActual();
        // Code 0 marks the all-articles set; the test uses codigo, not clave, which is the value
        // saved in the record. With no set selected the field stays open for typing.
        m_rubros->setEnabled(!c || c->codigo == 0);
    }

    // Runs when the user picks a set. The set's own categories replace whatever was typed, and the
    // field is then locked or opened to suit.
    void conjuntoElegido()
    {
        if (const TOpcionLista* c = conjuntoActual())
            m_rubros->setText(c->rubros);
        rubrosSegunConjunto();
    }

    void validarRubros()
    {
        // Called when the field loses focus or Enter is pressed. It does nothing while the dialog
        // closes, when the field is disabled, or when the text expands to at least one category;
        // validar() repeats the check on acceptance.
        if (m_cerrando || !m_rubros->isEnabled() || !ExpandirRangos(m_rubros->text()).isEmpty())
            return;
        MsjError(kErrorRubros);
        // Back to the field once the box's own focus change has passed.
        QTimer::singleShot(0, m_rubros, [r = m_rubros] { r->setFocus(); });
    }

    void tipoCambiado()
    {
        // Label and spin box are separate widgets and are hidden together; otherwise the caption
        // would remain alone in the form. The number itself is kept.
        const bool etiquetas = m_tipo->currentData().toInt() == kListaEtiquetas;
        m_lblNroEti->setVisible(etiquetas);
        m_nroEti->setVisible(etiquetas);
    }

    void agrupacionCambiada()
    {
        // Grouping by sets locks the set combo without clearing it, and the categories field is
        // left as it is. Grouping by brand locks the whole brand panel, in line with the printed
        // list, which has no brand column when grouped that way.
        m_conjunto->setEnabled(!m_agrupaConj->isChecked());
        m_panelMarca->setEnabled(!m_agrupaMarca->isChecked());
    }

    // Takes effect at once instead of waiting for acceptance: a list that already has an id is
    // passed to QuitarMarcaListaPrecio here, and cancelling the dialog does not call anything to
    // restore the brand. With id 0 only the record and the combo change.
    void quitarMarca()
    {
        m_marca->setCurrentIndex(-1);
        m_l.IdMarca = 0;
        if (m_l.IdListaPrecio != 0)
            QuitarMarcaListaPrecio(m_l.IdListaPrecio);
    }

    void elegirFecha()
    {
        // The picker opens on today's date, not on the one already set, and cancelling it leaves
        // m_desde unchanged.
        QDate fecha = QDate::currentDate();
        if (AbrirDlgFecha(QStringLiteral("Fecha desde"), fecha) == mrOk) {
            m_desde = fecha;
            mostrarFecha();
        }
    }

    void mostrarFecha()
    {
        // No date is shown as an empty field, which stands for no limit on when prices were
        // modified.
        m_desdeTexto->setText(EsFechaNula(m_desde) ? QString() : m_desde.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // The caller's record, not a copy; writes here are seen by AbrirListasDePreciosDatos at once.
    TRListaPrecio& m_l;
    const QList<TOpcionLista> m_conjuntos;
    bool m_cerrando = false;
    // The date that is saved; m_desdeTexto only displays it.
    QDate m_desde;
    QLineEdit* m_titulo = nullptr;
    QComboBox* m_tipo = nullptr;
    QLabel* m_lblNroEti = nullptr;
    QSpinBox* m_nroEti = nullptr;
    QComboBox* m_conjunto = nullptr;
    QLineEdit* m_rubros = nullptr;
    QCheckBox* m_agrupaConj = nullptr;
    QCheckBox* m_agrupaMarca = nullptr;
    QGroupBox* m_panelMarca = nullptr;
    QComboBox* m_marca = nullptr;
    QPushButton* m_quitaMarca = nullptr;
    QCheckBox* m_imprimeMarcas = nullptr;
    std::array<QComboBox*, 4> m_precio {};
    std::array<QLineEdit*, 4> m_tituloCol {};
    std::array<QCheckBox*, 4> m_activa {};
    QCheckBox* m_sinPrecio = nullptr;
    QComboBox* m_divisa = nullptr;
    QComboBox* m_fuente = nullptr;
    QDoubleSpinBox* m_recargo = nullptr;
    QSpinBox* m_digitos = nullptr;
    QLineEdit* m_desdeTexto = nullptr;
    QPushButton* m_calendario = nullptr;
    QPushButton* m_quitaFecha = nullptr;
    QCheckBox* m_incluyeTitulos = nullptr;
    QCheckBox* m_conIva = nullptr;
    QCheckBox* m_conImpuestos = nullptr;
    QCheckBox* m_codExtenso = nullptr;
    QCheckBox* m_encuadra = nullptr;
    QCheckBox* m_soloOfertas = nullptr;
    QCheckBox* m_enfatiza = nullptr;
    QCheckBox* m_conStock = nullptr;
    QLineEdit* m_mensaje1 = nullptr;
    QLineEdit* m_mensaje2 = nullptr;
};

} // namespace

// Returns mrCancel without opening anything when an existing list cannot be read. idListaPrecio
// changes only after an accepted dialog whose save, if one was needed, succeeded; a new list gets
// its id that way.
int AbrirListasDePreciosDatos(bool nueva, int& idListaPrecio)
{
    TRListaPrecio l;
    if (nueva)
        NuevaListaPrecio(l);
    else if (!LeerListaPrecio(idListaPrecio, l))
        return mrCancel;
    // Taken before the dialog opens, because the dialog edits l in place and the comparison below
    // needs the values as they were read.
    const TRListaPrecio leida = l;
    GuardaEnterComoTab enterComoTab(true);
    auto* dialogo = new TFrmListasDePreciosDatos(l, nueva);
    CentrarEnVentanaPrincipal(dialogo);
    // The callback and the dialog both refer to l, a local of this function, so the run has to
    // finish before returning. Accepting an existing list without changes skips the save and still
    // sets the id.
    return EjecutarYLiberar(dialogo, [&](int resultado) {
        if (resultado != mrOk)
            return;
        // A new list is saved as it stands; an existing one only when something changed.
        if ((nueva || !(l == leida)) && !GrabarListaPrecio(l))
            return;
        idListaPrecio = l.IdListaPrecio;
    });
}
