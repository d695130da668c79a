/*
 * Handles the warehouses and, separately, the stock limits, location and note of one article in
 * one warehouse. TFrmDepositosABM serves the single and the multiple choice; its mode is fixed at
 * construction, and permitirVarios() widens the selection before the form runs. Within it,
 * elegirProvincia() keeps the province name, the list of localities and the locality lock in step.
 * TFrmDepositosArticulos keeps the record it was opened with and saves only when something
 * differs.
 */
#include "DepositosABM.h"

#include "Depositos.h"
#include "DtModArticulos.h"
#include "StockArticulos.h"
#include "TablaSimpleABM.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace GanchosDepositosABM {
// Empty until it is assigned elsewhere. The map button stays disabled meanwhile, and verEnMapa()
// tests again because calling an empty std::function throws.
std::function<void(const QString& titulo, const QSqlRecord& deposito)> mostrarMapa;
} // namespace GanchosDepositosABM

namespace {

const QString kTituloPicker = QStringLiteral("Seleccione Depósito");

class TFrmDepositosABM : public TFrmTablaSimpleABM {
public:
    TFrmDepositosABM(const QString& titulo, bool modoABM)
        : TFrmTablaSimpleABM(CreaModeloDepositos(nullptr), QStringLiteral("Id_Deposito"), modoABM,
            [this] { return IdUltimoDeposito(modelo()); })
        , m_paises(new QSqlQueryModel(this))
        , m_provincias(new QSqlQueryModel(this))
        , m_localidades(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmDepositosABM"));
        setWindowTitle(titulo.isEmpty() ? kTituloPicker : titulo);
        // Countries and provinces are loaded once, before their boxes are made. m_localidades has
        // no query until elegirProvincia() runs, so its list starts empty.
        AbrirPaisesDepositos(m_paises);
        AbrirProvinciasDepositos(m_provincias);

        setColumnasPanel(2);
        m_codigo = agregarCampo(QStringLiteral("Código :"), QStringLiteral("Codigo"), 10);
        agregarCampo(QStringLiteral("Nombre :"), QStringLiteral("Nombre"), 60);
        m_calle = agregarCampo(QStringLiteral("Calle :"), QStringLiteral("Calle"), 60);
        m_numero = agregarEntero(QStringLiteral("Número :"), QStringLiteral("Numero"), 0, 999999);
        auto* entre1 = agregarCampo(QStringLiteral("Entre calle :"), QStringLiteral("CalleEntre1"), 60);
        auto* entre2 = agregarCampo(QStringLiteral("Y calle :"), QStringLiteral("CalleEntre2"), 60);
        agregarCampo(QStringLiteral("Barrio :"), QStringLiteral("Barrio"), 60);
        agregarCampo(QStringLiteral("Piso :"), QStringLiteral("Piso"), 20);
        agregarCombo(QStringLiteral("País :"), QStringLiteral("Id_Pais"), m_paises, 0, 1);
        m_provincia = agregarCombo(
            QStringLiteral("Provincia :"), QStringLiteral("CodigoProvincia"), m_provincias, 0, 1);
        m_localidad = agregarCampo(QStringLiteral("Localidad :"), QStringLiteral("Localidad"), 20);
        // A plain box tied to no field of the row: choosing an entry copies its name into the
        // locality edit, where other text can also be typed.
        m_listaLocalidades = new QComboBox(panel());
        m_listaLocalidades->setObjectName(QStringLiteral("CmbLocalidades"));
        m_listaLocalidades->setModel(m_localidades);
        m_listaLocalidades->setModelColumn(1);
        auto* etiquetaLista = new QLabel(QStringLiteral("Localidades :"), panel());
        etiquetaLista->setBuddy(m_listaLocalidades);
        agregarCampo(QStringLiteral("Cód. Postal :"), QStringLiteral("CodPostal"), 10);
        agregarCampo(QStringLiteral("Horario :"), QStringLiteral("Horario"), 20);
        agregarCampo(QStringLiteral("Teléfono :"), QStringLiteral("Telefono"), 20);
        agregarCampo(QStringLiteral("E-Mail :"), QStringLiteral("EMail"), 40);
        agregarCampo(QStringLiteral("Contacto :"), QStringLiteral("Contaco"), 60);
        // The cast is not checked at run time, so it holds only while the base lays out its panel
        // with a QGridLayout.
        auto* grilla = static_cast<QGridLayout*>(panel()->layout());
        // rowCount() is one past the last row in use: with rows 0 to 7 filled it gives 8. It has
        // to be read after the fields above have been added, or the list would land on top of one
        // of them.
        const int filaLista = grilla->rowCount();
        grilla->addWidget(etiquetaLista, filaLista, 0);
        grilla->addWidget(m_listaLocalidades, filaLista, 1);
        // With two pairs of label and field per row, columns 1 and 3 hold the fields, and the
        // spare width is shared between them.
        grilla->setColumnStretch(1, 1);
        grilla->setColumnStretch(3, 1);

        // With the cursor between A and C, typing b gives "AbC" and cursor 2. setText("ABC") would
        // send the cursor to 3, so it is put back to 2. setText() does not emit textEdited, so
        // there is no recursion.
        connect(m_codigo, &QLineEdit::textEdited, m_codigo, [this](const QString& t) {
            const int cursor = m_codigo->cursorPosition();
            m_codigo->setText(t.toUpper());
            m_codigo->setCursorPosition(cursor);
        });
        for (QLineEdit* e : { m_calle, entre1, entre2, m_localidad })
            connect(e, &QLineEdit::editingFinished, e, [this, e] {
                // editingFinished also fires when the edit loses focus, so the test keeps the text
                // of a row that is merely being viewed from being rewritten.
                if (editando() && !e->text().isEmpty())
                    e->setText(PrimeraMayuscula(e->text()));
            });
        connect(m_provincia, &QComboBox::activated, this, [this] { elegirProvincia(); });
        connect(m_listaLocalidades, &QComboBox::activated, this, [this](int fila) {
            // Cut to the same 20 given to the Localidad field: a name of 25 characters keeps its
            // first 20.
            m_localidad->setText(m_localidades->data(m_localidades->index(fila, 1)).toString().left(20));
        });

        m_mapa = new QPushButton(QStringLiteral("&Ver en G&oogleMap"), this);
        m_mapa->setObjectName(QStringLiteral("BtnMapa"));
        agregarBotonEdicion(m_mapa);
        connect(m_mapa, &QPushButton::clicked, this, [this] { verEnMapa(); });

        mostrarColumna(QStringLiteral("Codigo"), QStringLiteral("Código"), 80);
        mostrarColumna(QStringLiteral("Nombre"), QStringLiteral("Depósito"), 200);
        mostrarColumna(QStringLiteral("Calle"), QStringLiteral("Calle"), 200);
        mostrarColumna(QStringLiteral("Horario"), QStringLiteral("Horario"), 110);
        mostrarColumna(QStringLiteral("Telefono"), QStringLiteral("Teléfono"), 110);

        // In the picker, cancelling stands for choosing no warehouse, and the button says so.
        if (!modoABM)
            botonCancelar()->setText(QStringLiteral("Sin Deposito"));
        // Sets the map button's first state. While the base was being constructed, virtual calls
        // could not reach this class and m_mapa did not exist yet.
        alCambiarFila(filaModelo());
        // The picker shows every column without scrolling sideways, with room for a vertical bar.
        resize(modoABM ? 860 : 760, modoABM ? 600 : 420);
    }

    // To be called between construction and exec(). Unticking the box passes false, so it undoes
    // the selection by the same route.
    void permitirVarios()
    {
        setSeleccionMultiple(true);
        auto* todos = new QCheckBox(QStringLiteral("Seleccionar todos"), this);
        todos->setObjectName(QStringLiteral("ChkTodos"));
        agregarDebajo(todos);
        connect(todos, &QCheckBox::toggled, this, [this](bool marcado) { seleccionarTodos(marcado); });
    }

protected:
    void prepararGrabacion(int fila) override { PreparaDepositoParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar Depostio : ")
            + modelo()->record(filaModelo()).value(QStringLiteral("Calle")).toString();
    }
    void alAgregarFila(int fila) override
    {
        // The province name comes from the query loaded in the constructor, so the new row starts
        // with the text that belongs to Capital Federal.
        InicFilaDeposito(modelo(), fila, nombreProvincia(kProvinciaCapitalFederal));
        // Matches the province the row starts with. alHabilitarEdicion() reads the flag, so both
        // locality controls stay disabled on a new row until elegirProvincia() picks another
        // province.
        m_localidadesBloqueadas = true;
    }
    void alCambiarFila(int fila) override
    {
        Q_UNUSED(fila);
        // Depends on there being rows and a callback, not on which row is current, so the argument
        // is unused.
        m_mapa->setEnabled(bool(GanchosDepositosABM::mostrarMapa) && filas() > 0);
    }
    // Edit mode alone is not enough: with editing on and the lock set, both locality controls
    // remain disabled.
    void alHabilitarEdicion(bool habilitada) override
    {
        m_localidad->setEnabled(habilitada && !m_localidadesBloqueadas);
        m_listaLocalidades->setEnabled(habilitada && !m_localidadesBloqueadas);
    }
    QWidget* focoNuevo() const override { return m_codigo; }
    QWidget* focoEdita() const override { return m_calle; }

private:
    // Column 0 of the provinces query is the id and column 1 the name. An id that is not listed
    // gives an empty string.
    QString nombreProvincia(int id) const
    {
        for (int f = 0; f < m_provincias->rowCount(); ++f)
            if (m_provincias->data(m_provincias->index(f, 0)).toInt() == id)
                return m_provincias->data(m_provincias->index(f, 1)).toString();
        return QString();
    }

    // Runs when the user picks a province. The name is written to the row beside the code, the
    // localities of that province are loaded, and then the lock is worked out and applied. The
    // lock has to be set before alHabilitarEdicion() is called, which only reads it.
    void elegirProvincia()
    {
        const int id = m_provincia->clave().toInt();
        setValorCampo(QStringLiteral("Provincia"), nombreProvincia(id).left(20));
        AbrirLocalidadesDepositos(m_localidades, id);
        // Reloading a model can leave an entry selected; -1 avoids showing a locality that nobody
        // chose.
        m_listaLocalidades->setCurrentIndex(-1);
        // Capital Federal has no localities of its own.
        m_localidadesBloqueadas = id == kProvinciaCapitalFederal;
        // The edit is about to be disabled, so a locality left from the former province could no
        // longer be corrected by hand.
        if (m_localidadesBloqueadas)
            m_localidad->clear();
        // Edit mode has not changed here, so the hook is called directly with the present mode to
        // apply the new lock at once.
        alHabilitarEdicion(editando());
    }

    void verEnMapa()
    {
        if (!GanchosDepositosABM::mostrarMapa || filaModelo() < 0)
            return;
        // record() returns a copy of the row, so the callback gets the complete warehouse record
        // and can choose the address fields it needs.
        const QSqlRecord r = modelo()->record(filaModelo());
        GanchosDepositosABM::mostrarMapa(
            QStringLiteral("Ubicación del depósito ") + r.value(QStringLiteral("Nombre")).toString(), r);
    }

    QSqlQueryModel* m_paises;
    QSqlQueryModel* m_provincias;
    QSqlQueryModel* m_localidades;
    QLineEdit* m_codigo;
    QLineEdit* m_calle;
    QSpinBox* m_numero;
    TComboClave* m_provincia;
    QLineEdit* m_localidad;
    QComboBox* m_listaLocalidades;
    QPushButton* m_mapa;
    bool m_localidadesBloqueadas = false;
};

// Translates Qt's dialog codes into the mr codes that callers expect; anything other than Accepted
// counts as a cancel.
int resultado(int modal)
{
    return modal == QDialog::Accepted ? mrOk : mrCancel;
}

// Properties of one article in one warehouse.
class TFrmDepositosArticulos : public QDialog {
public:
    // The record and the note are stored as they came, as the baseline aceptarCambios() compares
    // with. The stock figure is only displayed, so it takes no part in that comparison.
    TFrmDepositosArticulos(
        const QString& titulo, const TRDepositoArticulo& r, const QString& observacion, double stock)
        : m_registro(r)
        , m_minimo(new QDoubleSpinBox(this))
        , m_maximo(new QDoubleSpinBox(this))
        , m_ubicacion(new QLineEdit(r.Ubicacion, this))
        , m_observacion(new QPlainTextEdit(observacion, this))
        , m_observacionOriginal(observacion)
    {
        setObjectName(QStringLiteral("FrmDepositosArticulos"));
        setWindowTitle(titulo);
        // Formatted with the user's locale and two decimals, so 1234.5 may read 1.234,50. It is
        // text for reading and is not parsed back.
        auto* actual = new QLineEdit(QLocale().toString(stock, 'f', 2), this);
        actual->setObjectName(QStringLiteral("EdtStockActual"));
        actual->setReadOnly(true);
        actual->setAlignment(Qt::AlignRight);
        // The range has to be set before setValue() below. A QDoubleSpinBox starts with a maximum
        // of 99.99, so a stored minimum of 250 would otherwise be clipped to 99.99.
        for (QDoubleSpinBox* s : { m_minimo, m_maximo }) {
            s->setDecimals(2);
            s->setRange(0, 999999999);
            s->setGroupSeparatorShown(true);
            s->setAlignment(Qt::AlignRight);
        }
        m_minimo->setObjectName(QStringLiteral("EdtStockMinimo"));
        m_maximo->setObjectName(QStringLiteral("EdtStockMaximo"));
        m_ubicacion->setObjectName(QStringLiteral("EdtUbicacion"));
        m_observacion->setObjectName(QStringLiteral("MemObservacion"));
        m_minimo->setValue(r.StockMinimo);
        m_maximo->setValue(r.StockMaximo);
        // The limit also applies to the text already in the edit, which is cut if it is longer
        // than 60.
        m_ubicacion->setMaxLength(60);

        auto* campos = new QFormLayout;
        campos->addRow(QStringLiteral("Stock Actual :"), actual);
        campos->addRow(QStringLiteral("Stock mínimo :"), m_minimo);
        campos->addRow(QStringLiteral("Stock máximo :"), m_maximo);
        campos->addRow(QStringLiteral("Ubicación :"), m_ubicacion);
        campos->addRow(QStringLiteral("Observación :"), m_observacion);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        aceptar->setDefault(true);
        // An auto-default button becomes the default when it gets the focus; switching that off
        // leaves Enter to the accept button.
        cancelar->setAutoDefault(false);
        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        auto* principal = new QVBoxLayout(this);
        principal->addLayout(campos);
        principal->addLayout(botones);
        connect(aceptar, &QPushButton::clicked, this, [this] { aceptarCambios(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        // Each call puts the second widget right after the first, so the chain is built from front
        // to back. A new field has to be linked in at its place.
        setTabOrder(m_minimo, m_maximo);
        setTabOrder(m_maximo, m_ubicacion);
        setTabOrder(m_ubicacion, m_observacion);
        m_minimo->setFocus();
        resize(460, 320);
    }

protected:
    // F2 does the same as the accept button, whose caption announces it. Other keys go on to
    // QDialog, so Escape still closes the dialog as rejected.
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            aceptarCambios();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    // Starts from a copy of the original record, so the fields that are not on the form keep their
    // values when it is saved.
    void aceptarCambios()
    {
        TRDepositoArticulo nuevo = m_registro;
        nuevo.StockMinimo = m_minimo->value();
        nuevo.StockMaximo = m_maximo->value();
        nuevo.Ubicacion = m_ubicacion->text();
        const QString observacion = m_observacion->toPlainText();
        // A change in the note alone is enough to save, since it travels outside the record. With
        // nothing changed the write is skipped and the dialog still accepts. If the write fails,
        // the dialog stays open with what was typed, so the user can try again or cancel.
        if (!(nuevo == m_registro) || observacion != m_observacionOriginal)
            if (!GrabaDepositoArticulo(nuevo, observacion))
                return;
        accept();
    }

    TRDepositoArticulo m_registro;
    QDoubleSpinBox* m_minimo;
    QDoubleSpinBox* m_maximo;
    QLineEdit* m_ubicacion;
    QPlainTextEdit* m_observacion;
    QString m_observacionOriginal;
};

} // namespace

// An empty list stops the picker with a message, as there would be nothing to choose; maintenance
// still opens, so that the first warehouse can be added.
int AbrirDepositosABM(const QString& titulo, bool ModoABM, int& idDeposito)
{
    GuardaEnterComoTab enterComoTab(true);
    TFrmDepositosABM form(titulo, ModoABM);
    if (!ModoABM && form.filas() == 0) {
        MsjInfo(kSinDepositos);
        return mrCancel;
    }
    // Has to come before exec(), so that the form opens on the caller's warehouse.
    form.ubicar(idDeposito);
    const int r = resultado(form.exec());
    // Written whatever the outcome, so a caller has to look at the returned result before taking
    // the id as a choice.
    idDeposito = int(form.idActual());
    return r;
}

// Both outputs are cleared first, so an early return leaves 0 and an empty string. After mrOk the
// choice is in one of the two: rows 3, 7 and 12 give ids "3,7,12" with idDeposito 0, while a
// single row gives its id in idDeposito and leaves ids empty. Callers have to check both.
int AbrirDepositosABMMultiSel(const QString& titulo, int& idDeposito, QString& ids)
{
    idDeposito = 0;
    ids.clear();
    GuardaEnterComoTab enterComoTab(true);
    TFrmDepositosABM form(titulo, false);
    if (form.filas() == 0) {
        MsjInfo(kSinDepositos);
        return mrCancel;
    }
    form.permitirVarios();
    const int r = resultado(form.exec());
    if (r != mrOk)
        return r;
    const QList<qint64> elegidos = form.idsSeleccionados();
    if (elegidos.size() > 1) {
        QStringList partes;
        for (qint64 id : elegidos)
            partes += QString::number(id);
        // Joined without blanks or a trailing comma.
        ids = partes.join(u',');
    } else {
        // Also covers an acceptance with nothing selected, in which case the current row counts as
        // the choice.
        idDeposito = int(form.idActual());
    }
    return r;
}

// A missing warehouse or article returns 0 before anything is read or shown. Otherwise the record
// is obtained first, since the form needs it as the baseline for its changes, and a failure there
// ends as a cancel.
int AbrirDepositosArticulos(int idDeposito, int idArticulo)
{
    if (idDeposito == 0 || idArticulo == 0)
        return 0;
    TRDepositoArticulo r;
    QString observacion;
    if (!LeerOCreaDepositoArticulo(idDeposito, idArticulo, r, observacion))
        return mrCancel;
    QString codigoArticulo;
    GetCodigoArticulo(idArticulo, codigoArticulo);
    QString codigo;
    QString nombre;
    GetCodigoNombreDeposito(idDeposito, codigo, nombre);
    // The codes are trimmed so that padding does not show inside the quotes: "A1  " in warehouse
    // "01 " named Central gives: Propiedades de "A1" en 01 - Central.
    const QString titulo = QStringLiteral("Propiedades de \"") + codigoArticulo.trimmed()
        + QStringLiteral("\" en ") + codigo.trimmed() + QStringLiteral(" - ") + nombre;
    GuardaEnterComoTab enterComoTab(true);
    // GetStockDepositoArticulo() takes the article first, while LeerOCreaDepositoArticulo() above
    // takes the warehouse first. Both ids are ints, so the compiler would not notice a swap.
    TFrmDepositosArticulos form(titulo, r, observacion, GetStockDepositoArticulo(idArticulo, idDeposito));
    return resultado(form.exec());
}
