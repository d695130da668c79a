/*
 * Prepares a batch of price changes in a dialog, or shows a stored one read-only, leaving the work
 * on the rows to TActualPrecios. For a new batch the form's filters are gathered into a
 * TFiltroActualPrecios, the matching rows are loaded into a preview table and calculated, and
 * ModeloPrevia shows them in a grid. Cell edits go back through the same TActualPrecios object and
 * the grid then reads its query again. Imported prices follow the same path from another source
 * table. Saving needs rows in the grid and ends the dialog; the free functions at the end create
 * the dialog, one of them also running it.
 */
#include "ActualPrecios.h"

#include "ActualPreciosDatos.h"
#include "AplicaPermisos.h"
#include "ArticulosMarcasABM.h"
#include "ArticulosMuestra.h"
#include "ArticulosRubrosMuestra.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "Empresas.h"
#include "EmpresasMuestra.h"
#include "Linea.h"
#include "ListasPreciosEspeciales.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace GanchosActualPrecios {
// Hook that receives the article id when a cell without an editor is double-clicked in the
// preview. It stays empty until someone assigns it, and the grid tests it before calling.
std::function<void(int)> abrirArticulo;
} // namespace GanchosActualPrecios

namespace {

const QString kSinDatos = QStringLiteral("Sin datos");

// The preview (or a browsed batch's rows): the shown columns with their titles, the "Despues"
// ones shaded and, while a new batch is prepared, editable through the data layer.
class ModeloPrevia : public QSqlQueryModel {
public:
    // campo is the field name in the query and also the key handed to the data layer on an edit,
    // so it must match the query's spelling. editable counts only while the model's own editable
    // flag is on too.
    struct Columna {
        QString campo;
        QString titulo;
        bool editable;
    };

    ModeloPrevia(QObject* padre, TActualPrecios& datos)
        : QSqlQueryModel(padre)
        , m_datos(datos)
    {
    }

    // Master switch for edits: while it is false, flags() gives plain selectable cells whatever
    // the columns say, which is how a browsed batch stays read-only.
    bool editable = false;
    // Called with the edited field's name after the row is written and before the query is read
    // again, so whatever it recalculates shows up in that same reload.
    std::function<void(const QString& campo)> alEditar;
    // After an edit the rows are read again; the grid goes back to the edited cell.
    std::function<void(int fila, int columna)> trasRecargar;

    // The columns are stored before the reload because the reload resets the model, and the views
    // then ask columnCount() and headerData() again.
    void mostrar(const QString& sql, const QList<Columna>& columnas)
    {
        m_sql = sql;
        m_columnas = columnas;
        recargar();
    }
    void recargar()
    {
        // Without a query the rows go but m_columnas stays, so an empty grid still has its titles.
        if (m_sql.isEmpty())
            clear();
        else
            DtMod->AbrirModelo(this, m_sql, QStringLiteral("MyQPrevia"));
    }
    // Every row read (for counting them).
    void leerTodo()
    {
        // QSqlQueryModel reads rows in chunks when the driver cannot tell the size of the result,
        // and rowCount() then covers just the rows read so far.
        while (canFetchMore())
            fetchMore();
    }
    // Counts the shown columns, not the query's. The query may carry more fields, such as the ids,
    // which stay reachable by name through valor().
    int columnCount(const QModelIndex& = QModelIndex()) const override { return int(m_columnas.size()); }
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion < m_columnas.size())
            return m_columnas.at(seccion).titulo;
        return QSqlQueryModel::headerData(seccion, o, rol);
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid() || i.column() >= m_columnas.size())
            return {};
        const Columna& c = m_columnas.at(i.column());
        // The column number is turned into a field name and looked up in the query, so the order
        // of the fields in the SELECT does not matter.
        const QVariant v = valor(i.row(), c.campo);
        const bool marca = c.campo == QLatin1String("Actualizar");
        const bool texto = c.campo == QLatin1String("Codigo") || c.campo == QLatin1String("Descripcion");
        switch (rol) {
        case Qt::DisplayRole:
            // The mark column shows a check box alone; its value is given under CheckStateRole,
            // and text here would print beside the box.
            if (marca)
                return {};
            // A null, or a field the query does not have, shows as blank rather than as a zero
            // price.
            if (v.isNull())
                return QString();
            if (texto)
                return v.toString().trimmed();
            if (c.campo == QLatin1String("Rubro"))
                return v.toInt();
            // The discount has two fixed decimals; the remaining columns are prices and follow the
            // configured price format.
            return FormatFloat(
                c.campo == QLatin1String("DescuentoFijo") ? QStringLiteral("0.00") : GetFormatoPrecio(),
                v.toDouble());
        case Qt::EditRole:
            return v;
        case Qt::CheckStateRole:
            // An invalid QVariant tells the view to draw no check box, so the other columns must
            // not return Unchecked here.
            return marca ? QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::TextAlignmentRole:
            return texto ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                         : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Matches the fields holding the new value, such as CostoPos or PrecioVentaPosFinal.
            // The test is case-sensitive, and a new field with "Pos" in its name would be shaded
            // too.
            return c.campo.contains(QLatin1String("Pos")) ? QVariant(QColor(0xCC, 0xFF, 0xCC)) : QVariant();
        default:
            return {};
        }
    }
    // Editing needs both the model's switch and the column's own flag. The mark column becomes
    // checkable instead of editable, so it toggles in place and no text editor opens over it.
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!editable || !i.isValid() || i.column() >= m_columnas.size()
            || !m_columnas.at(i.column()).editable)
            return f;
        return m_columnas.at(i.column()).campo == QLatin1String("Actualizar") ? f | Qt::ItemIsUserCheckable
                                                                              : f | Qt::ItemIsEditable;
    }
    // Writes one cell through the data layer and rereads the query, because a change may alter
    // other fields of the row. Returning false, for a read-only cell, text that is not a number or
    // a refused write, leaves the grid as it was.
    bool setData(const QModelIndex& i, const QVariant& nuevo, int rol) override
    {
        if (!(flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        const QString campo = m_columnas.at(i.column()).campo;
        QVariant v = nuevo;
        // The check state arrives as a number: Qt::Checked is 2, so 2 becomes true, while 0 and 1
        // become false.
        if (rol == Qt::CheckStateRole)
            v = nuevo.toInt() == Qt::Checked;
        else if (rol == Qt::EditRole) {
            bool ok = false;
            const double d = TextoANumero(nuevo.toString(), &ok);
            if (!ok)
                return false;
            v = d;
        } else
            return false;
        // The row is identified by its key in the preview table, since a grid position means
        // nothing to the data layer.
        const qint64 id = valor(i.row(), QStringLiteral("Id_PreciosTmp")).toLongLong();
        if (!m_datos.EditarFilaPrevia(id, campo, v))
            return false;
        if (alEditar)
            alEditar(campo);
        // The position is copied before the reload: resetting the model invalidates its indexes,
        // so i must not be used afterwards.
        const int fila = i.row();
        const int columna = i.column();
        recargar();
        if (trasRecargar)
            trasRecargar(fila, columna);
        return true;
    }
    qint64 idArticulo(int fila) const { return valor(fila, QStringLiteral("Id_Articulo")).toLongLong(); }
    // A field of a row as the query holds it (the shown columns are not the query's).
    QVariant valor(int fila, const QString& campo) const
    {
        const int c = QSqlQueryModel::record().indexOf(campo);
        return c < 0 ? QVariant() : QSqlQueryModel::data(createIndex(fila, c), Qt::DisplayRole);
    }

private:
    // Accepts a comma or a dot as decimal sign once the locale's grouping sign is removed. Where
    // the locale groups with a dot, "1.234,56" becomes "1234,56" and then 1234.56. Grouping has to
    // go first, or the replaced comma could not be told from it. Empty text sets ok to false.
    static double TextoANumero(const QString& texto, bool* ok)
    {
        QString t = texto.trimmed();
        t.remove(QLocale().groupSeparator());
        t.replace(u',', u'.');
        return t.toDouble(ok);
    }

    TActualPrecios& m_datos;
    // Kept so that recargar() can run the same query after an edit or a rounding.
    QString m_sql;
    QList<Columna> m_columnas;
};

// The dialog has two modes fixed at construction. A new batch gets its signal handlers and an
// editable grid from iniciarNueva(); a stored one is filled in and locked by iniciarConsulta().
class TFrmActualPrecios : public QDialog {
public:
    TFrmActualPrecios(bool modoInsert, int idAct)
        : QDialog(PropietarioDialogo())
        , m_modoInsert(modoInsert)
        , m_idAct(idAct)
    {
        setObjectName(QStringLiteral("FrmActualPrecios"));
        setWindowTitle(QStringLiteral("Actualización de Precios General"));
        setMinimumSize(798, 598);
        // The order counts: the widgets must exist before the lists fill them, and both modes pick
        // their combo entries with findData(), which finds nothing in an empty combo.
        construir();
        abrirListas();
        if (m_modoInsert)
            iniciarNueva();
        else
            iniciarConsulta();
    }

    // The id given to the constructor, until guardar() replaces it with that of the batch just
    // stored.
    int idActualPrecio() const { return m_idAct; }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // F2 obeys the button's state, so it does nothing while a stored batch is browsed, where
        // the button is hidden, or while the grid has no rows, when it is disabled.
        if (e->key() == Qt::Key_F2 && m_guardar->isVisible() && m_guardar->isEnabled()) {
            guardar();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(const QString& texto)
    {
        auto* b = new QPushButton(texto);
        // Push buttons in a QDialog are auto-default, so without this Enter in a text field would
        // press one of them.
        b->setAutoDefault(false);
        return b;
    }

    void construir()
    {
        auto* raiz = new QVBoxLayout(this);
        auto* cuerpo = new QHBoxLayout;
        raiz->addLayout(cuerpo, 1);

        m_izquierda = new QWidget;
        auto* izq = new QVBoxLayout(m_izquierda);
        izq->setContentsMargins(0, 0, 0, 0);
        // On a short screen the filters scroll rather than squeeze.
        auto* desplazable = new QScrollArea;
        desplazable->setWidget(m_izquierda);
        desplazable->setWidgetResizable(true);
        desplazable->setFrameShape(QFrame::NoFrame);
        desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        desplazable->setFixedWidth(380);
        cuerpo->addWidget(desplazable);

        // Parameters.
        m_grpParametros = new QGroupBox(QStringLiteral("Parámetros"));
        auto* par = new QGridLayout(m_grpParametros);
        m_porcentaje = new QDoubleSpinBox;
        // The range is symmetric, so a negative percentage lowers prices.
        m_porcentaje->setRange(-kPorcActualMaximo, kPorcActualMaximo);
        m_porcentaje->setDecimals(2);
        m_tipoPrecio = new QComboBox;
        m_conIva = new QCheckBox(QStringLiteral("Precios con IVA"));
        m_redondea = boton(QStringLiteral("Redondea Precios"));
        m_importar = boton(QStringLiteral("Importar Precios"));
        par->addWidget(new QLabel(QStringLiteral("Porcentaje :")), 0, 0);
        par->addWidget(m_porcentaje, 0, 1);
        par->addWidget(new QLabel(QStringLiteral("Precio a Actualiza")), 1, 0);
        par->addWidget(m_tipoPrecio, 1, 1);
        par->addWidget(m_conIva, 2, 0);
        par->addWidget(m_redondea, 2, 1);
        par->addWidget(m_importar, 3, 0, 1, 2);
        izq->addWidget(m_grpParametros);

        // Which articles.
        m_grpFiltrar = new QGroupBox(QStringLiteral("Filtrar Artículos"));
        auto* fil = new QHBoxLayout(m_grpFiltrar);
        m_filtrar = new QButtonGroup(this);
        // The ids follow the order of the list: 0 no filter, 1 by code, 2 by description.
        // elegirFiltro(), filtro() and iniciarConsulta() rely on these numbers, so a new option
        // belongs at the end.
        int n = 0;
        for (const QString& t : { QStringLiteral("No Filtrar"), QStringLiteral("Por &Código"),
                 QStringLiteral("Por &Descripción") }) {
            auto* r = new QRadioButton(t);
            m_filtrar->addButton(r, n++);
            fil->addWidget(r);
        }
        m_filtrar->button(0)->setChecked(true);
        izq->addWidget(m_grpFiltrar);

        m_grpLimites = new QGroupBox;
        auto* lim = new QGridLayout(m_grpLimites);
        m_desde = new QLineEdit;
        m_hasta = new QLineEdit;
        // The limits are picked from the article list and not typed, because the filter takes them
        // from the stored article records and this text is for display.
        for (QLineEdit* e : { m_desde, m_hasta })
            e->setReadOnly(true);
        m_btnDesde = boton(QStringLiteral("..."));
        m_btnHasta = boton(QStringLiteral("..."));
        for (QPushButton* b : { m_btnDesde, m_btnHasta })
            b->setFixedWidth(30);
        lim->addWidget(new QLabel(QStringLiteral("Desde Artículo")), 0, 0);
        lim->addWidget(m_desde, 0, 1);
        lim->addWidget(m_btnDesde, 0, 2);
        lim->addWidget(new QLabel(QStringLiteral("Hasta Artículo")), 1, 0);
        lim->addWidget(m_hasta, 1, 1);
        lim->addWidget(m_btnHasta, 1, 2);
        izq->addWidget(m_grpLimites);

        m_grpRubros = new QGroupBox(QStringLiteral("Filtros Por Rubros y Divisa"));
        auto* rub = new QGridLayout(m_grpRubros);
        m_conjuntos = new QComboBox;
        m_rubros = new QLineEdit;
        m_rubros->setPlaceholderText(QStringLiteral("Ingrese Como ejemplo 1-10,5,7-2000 "));
        m_rubros->setToolTip(m_rubros->placeholderText());
        m_rubros->setMaxLength(50);
        m_btnRubros = boton(QStringLiteral("..."));
        m_btnRubros->setFixedWidth(30);
        m_divisa = new QComboBox;
        m_todas = new QCheckBox(QStringLiteral("&Todas"));
        rub->addWidget(m_conjuntos, 0, 0, 1, 3);
        rub->addWidget(new QLabel(QStringLiteral("Rubros :")), 1, 0);
        rub->addWidget(m_rubros, 1, 1);
        rub->addWidget(m_btnRubros, 1, 2);
        rub->addWidget(new QLabel(QStringLiteral("Divisa :")), 2, 0);
        auto* div = new QHBoxLayout;
        div->addWidget(m_divisa, 1);
        div->addWidget(m_todas);
        rub->addLayout(div, 2, 1, 1, 2);
        izq->addWidget(m_grpRubros);

        m_grpProveedor = new QGroupBox(QStringLiteral("Por Proveedor"));
        auto* pro = new QGridLayout(m_grpProveedor);
        m_codProveedor = new QLineEdit;
        m_codProveedor->setMaxLength(10);
        m_codProveedor->setFixedWidth(90);
        m_nomProveedor = new QLineEdit;
        m_nomProveedor->setReadOnly(true);
        m_btnProveedor = boton(QStringLiteral("..."));
        m_btnSinProveedor = boton(QStringLiteral("X"));
        for (QPushButton* b : { m_btnProveedor, m_btnSinProveedor })
            b->setFixedWidth(30);
        auto* filaProv = new QHBoxLayout;
        filaProv->addWidget(m_codProveedor);
        filaProv->addWidget(m_btnProveedor);
        filaProv->addWidget(m_btnSinProveedor);
        filaProv->addStretch(1);
        pro->addLayout(filaProv, 0, 0);
        pro->addWidget(m_nomProveedor, 1, 0);
        izq->addWidget(m_grpProveedor);

        m_grpMarca = new QGroupBox(QStringLiteral("Por marca"));
        auto* mar = new QHBoxLayout(m_grpMarca);
        m_marca = new QLineEdit;
        m_marca->setReadOnly(true);
        m_btnMarca = boton(QStringLiteral("..."));
        m_btnSinMarca = boton(QStringLiteral("X"));
        for (QPushButton* b : { m_btnMarca, m_btnSinMarca })
            b->setFixedWidth(30);
        mar->addWidget(m_marca, 1);
        mar->addWidget(m_btnMarca);
        mar->addWidget(m_btnSinMarca);
        izq->addWidget(m_grpMarca);

        m_grpPalabras = new QGroupBox(QStringLiteral("Que contenga palabras"));
        auto* pal = new QHBoxLayout(m_grpPalabras);
        m_palabra1 = new QLineEdit;
        m_palabra2 = new QLineEdit;
        for (QLineEdit* e : { m_palabra1, m_palabra2 }) {
            e->setMaxLength(40);
            pal->addWidget(e);
        }
        izq->addWidget(m_grpPalabras);

        m_previsualizar = boton(QStringLiteral("Previsualizar Actualización"));
        izq->addWidget(m_previsualizar);
        izq->addStretch(1);

        m_grpPrevia = new QGroupBox(QStringLiteral("Previsualización"));
        auto* pre = new QVBoxLayout(m_grpPrevia);
        m_grilla = new QTableView;
        m_modelo = new ModeloPrevia(this, m_datos);
        m_grilla->setModel(m_modelo);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->setDefaultSectionSize(22);
        m_grilla->verticalHeader()->hide();
        // Typing on a cell starts the editor at once, so a column of prices can be filled in
        // without double-clicking.
        m_grilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed);
        m_vacia = new QLabel(kSinDatos);
        m_vacia->setAlignment(Qt::AlignCenter);
        pre->addWidget(m_grilla, 1);
        pre->addWidget(m_vacia);
        cuerpo->addWidget(m_grpPrevia, 1);

        auto* pie = new QHBoxLayout;
        m_estado = new QStatusBar;
        m_estado->setSizeGripEnabled(false);
        m_estado1 = new QLabel;
        m_estado2 = new QLabel;
        m_estado->addWidget(m_estado1, 1);
        m_estado->addWidget(m_estado2, 1);
        m_guardar = boton(QStringLiteral("&Guardar[F2]"));
        m_cancelar = boton(QStringLiteral("&Cancelar"));
        m_salir = boton(QStringLiteral("&Salir"));
        pie->addWidget(m_estado, 1);
        pie->addWidget(m_guardar);
        pie->addWidget(m_cancelar);
        pie->addWidget(m_salir);
        raiz->addLayout(pie);

        // The rights-bearing command of the screen.
        m_actImportar = new QAction(QStringLiteral("Importar Precios"), this);
        m_actImportar->setObjectName(QStringLiteral("ActTAdminDatosExternosEnActPrecios"));
        addAction(m_actImportar);

        connect(m_guardar, &QPushButton::clicked, this, [this] { guardar(); });
        connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);
    }

    void abrirListas()
    {
        m_tipos = new QSqlQueryModel(this);
        DtMod->AbrirModelo(m_tipos, TActualPrecios::SqlTiposPrecio(), QStringLiteral("MyQTipPrecios"));
        for (int i = 0; i < m_tipos->rowCount(); ++i) {
            const QSqlRecord r = m_tipos->record(i);
            const quint8 tipo = quint8(r.value(QStringLiteral("Tipo")).toUInt());
            // Only the cost and the six sale prices are updated here.
            if (TipoPrecioActualizable(tipo))
                m_tipoPrecio->addItem(r.value(QStringLiteral("Nombre")).toString(), tipo);
        }
        auto* divisas = new QSqlQueryModel(this);
        DtMod->AbrirModelo(divisas, TActualPrecios::SqlDivisas(), QStringLiteral("MyQDivisas"));
        for (int i = 0; i < divisas->rowCount(); ++i) {
            const QSqlRecord r = divisas->record(i);
            m_divisa->addItem(r.value(QStringLiteral("Nombre")).toString().trimmed(),
                r.value(QStringLiteral("Codigo")).toString());
        }
        auto* conjuntos = new QSqlQueryModel(this);
        DtMod->AbrirModelo(conjuntos, TActualPrecios::SqlConjuntos(), QStringLiteral("MyQConjuntos"));
        // A blank first entry stands for no set chosen; the handler of this combo ignores index 0.
        m_conjuntos->addItem(QString());
        for (int i = 0; i < conjuntos->rowCount(); ++i) {
            const QSqlRecord r = conjuntos->record(i);
            m_conjuntos->addItem(r.value(QStringLiteral("CodNom")).toString(),
                r.value(QStringLiteral("ConjuntoRubros")).toString());
        }
    }

    // With nothing selected the item data is invalid and converts to 0, which is not the cost type
    // (1).
    quint8 tipoElegido() const { return quint8(m_tipoPrecio->currentData().toUInt()); }

    // Sets up a new batch. The starting values are set before the signals are connected, so no
    // handler runs for them, and the states that depend on them (currency, tax box, rounding
    // button, limits) are therefore set here by hand. Moving a connect up would change what
    // happens at start.
    void iniciarNueva()
    {
        AplicaPermisosUsuario(this);
        // The rights are applied just above, before the action is asked about. The button also
        // needs the import hook to be set, since importar() has nothing to call without it.
        m_importar->setVisible(EsAccionHabilitada(m_actImportar)
            && GanchosListasPreciosEspeciales::importarPreciosDesdePlanilla);
        m_todas->setChecked(true);
        m_divisa->setEnabled(false);
        m_rubros->setText(QStringLiteral("0-2047"));
        // Starts on the cost, type 1. findData() gives -1 when the list lacks it, and qMax then
        // falls back to the first entry.
        m_tipoPrecio->setCurrentIndex(qMax(0, m_tipoPrecio->findData(1)));
        m_conIva->setEnabled(false);
        m_redondea->hide();
        m_salir->hide();
        elegirFiltro(0);
        m_modelo->editable = true;
        m_modelo->alEditar = [this](const QString& campo) {
            // A new cost carries every sale price along when that was asked.
            if (campo == QLatin1String("CostoPos") && tipoElegido() == 1 && m_actPreciosVenta)
                m_datos.RecalcularVentas();
        };
        m_modelo->trasRecargar = [this](int fila, int columna) {
            // The reload may have brought back just the first chunk of rows, so more are fetched
            // until the edited row exists; otherwise its index would be invalid and the grid would
            // lose its place.
            while (m_modelo->rowCount() <= fila && m_modelo->canFetchMore())
                m_modelo->fetchMore();
            const QModelIndex i = m_modelo->index(fila, columna);
            m_grilla->setCurrentIndex(i);
            m_grilla->scrollTo(i);
        };
        mostrarVacia();

        connect(m_filtrar, &QButtonGroup::idClicked, this, [this](int id) { elegirFiltro(id); });
        connect(m_todas, &QCheckBox::toggled, this, [this](bool t) { m_divisa->setEnabled(!t); });
        connect(m_rubros, &QLineEdit::editingFinished, this, [this] {
            if (m_rubros->text().trimmed().isEmpty())
                m_rubros->setText(QStringLiteral("0-2047"));
        });
        // activated fires on a choice by the user, also when the same entry is picked again, so a
        // set can be restored after its text was changed by hand.
        connect(m_conjuntos, &QComboBox::activated, this, [this](int i) {
            if (i > 0)
                m_rubros->setText(m_conjuntos->itemData(i).toString());
        });
        connect(m_btnRubros, &QPushButton::clicked, this, [this] {
            QString rubros;
            // The picked categories replace the text.
            if (AbrirArticulosRubrosMuestra(true, false, rubros) == mrOk && !rubros.trimmed().isEmpty())
                m_rubros->setText(rubros.left(50));
        });
        connect(m_btnDesde, &QPushButton::clicked, this, [this] { elegirLimite(true); });
        connect(m_btnHasta, &QPushButton::clicked, this, [this] { elegirLimite(false); });
        connect(m_btnProveedor, &QPushButton::clicked, this, [this] {
            // The current supplier is dropped before the list opens, so leaving the list without a
            // choice ends with no supplier filter.
            LimpiaREmpresa(m_proveedor);
            TREmpresa e;
            if (AbrirEmpresasMuestra(QStringLiteral("Seleccione un Proveedor"), EmpOrdXCodigo, false, e,
                    SetOfClasesEmpresas { quint8('P') })
                == mrOk)
                m_proveedor = e;
            mostrarProveedor();
        });
        connect(m_codProveedor, &QLineEdit::editingFinished, this, [this] {
            const QString codigo = m_codProveedor->text().trimmed();
            // An unchanged code is not looked up again when the field merely loses the focus. An
            // emptied field is not a request to clear: mostrarProveedor() puts the current code
            // back, and the X button is what removes the supplier.
            if (!codigo.isEmpty() && codigo != m_proveedor.Codigo) {
                TREmpresa e;
                if (LeerEmpresa(LeerEmpXCodigo, codigo, e))
                    m_proveedor = e;
                else {
                    LimpiaREmpresa(m_proveedor);
                    MsjInfo(QStringLiteral("La Empresa No Existe"));
                }
            }
            mostrarProveedor();
        });
        connect(m_btnSinProveedor, &QPushButton::clicked, this, [this] {
            LimpiaREmpresa(m_proveedor);
            mostrarProveedor();
        });
        connect(m_btnMarca, &QPushButton::clicked, this, [this] {
            quint16 id = 0;
            // Unlike the supplier, the brand is kept when the list is cancelled or gives id 0.
            if (AbrirArticulosMarcasABM(false, id) == mrOk && id > 0) {
                m_idMarca = id;
                QString nombre;
                GetNombreMarca(id, nombre);
                m_marca->setText(nombre);
            }
        });
        connect(m_btnSinMarca, &QPushButton::clicked, this, [this] {
            m_idMarca = 0;
            m_marca->clear();
        });
        // The cost is expressed without tax, so choosing it unticks and disables the box. A sale
        // price enables it and takes the branch's setting, replacing whatever the user had ticked
        // for the previous type.
        connect(m_tipoPrecio, &QComboBox::currentIndexChanged, this, [this] {
            const bool costo = tipoElegido() == 1;
            m_conIva->setEnabled(!costo);
            m_conIva->setChecked(
                !costo && DtMod->Sucursal(QStringLiteral("PreciosConIVAEnFactura")).toBool());
        });
        connect(m_conIva, &QCheckBox::clicked, this, [this](bool marcado) {
            if (marcado && tipoElegido() == 1) {
                MsjInfo(QStringLiteral("El precio Costo, solo puede ser expresado sin impuestos"));
                m_conIva->setChecked(false);
            }
        });
        // Listens to toggled rather than clicked so that the rounding button also follows the
        // changes made by code when the price type changes.
        connect(m_conIva, &QCheckBox::toggled, this, [this](bool t) { m_redondea->setVisible(t); });
        connect(m_redondea, &QPushButton::clicked, this, [this] {
            if (ConfirmaSiNo(QStringLiteral("Desea redondear los Precios Finales ?"))
                && m_datos.RedondearFinales())
                m_modelo->recargar();
        });
        connect(m_previsualizar, &QPushButton::clicked, this, [this] { previsualizar(); });
        connect(m_importar, &QPushButton::clicked, this, [this] { importar(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
            // Double-clicking an editable cell opens its editor, so the article opens from the
            // remaining cells.
            if (!(m_modelo->flags(i) & Qt::ItemIsEditable) && GanchosActualPrecios::abrirArticulo)
                GanchosActualPrecios::abrirArticulo(int(m_modelo->idArticulo(i.row())));
        });
    }

    // Fills the form from the stored header of the batch, locks it, and lists the stored detail.
    // The handlers of a new batch are not connected in this mode, so setting these values sets
    // nothing else in motion.
    void iniciarConsulta()
    {
        QSqlQueryModel cab;
        DtMod->AbrirModelo(&cab, TActualPrecios::SqlCabeceraActualPrecio(m_idAct), QStringLiteral("MyQCab"));
        const QSqlRecord r = cab.record(0);
        const QString descripcion = r.value(QStringLiteral("Descripcion")).toString();
        // A batch without a description keeps the general title given in the constructor.
        setWindowTitle(descripcion.isEmpty() ? windowTitle() : descripcion);
        m_grpPrevia->setTitle(descripcion);
        const QSignalBlocker b1(m_conIva), b2(m_tipoPrecio), b3(m_todas);
        m_conIva->setChecked(r.value(QStringLiteral("PreciosConIVA")).toBool());
        m_porcentaje->setValue(r.value(QStringLiteral("PorcActual")).toDouble());
        m_rubros->setText(r.value(QStringLiteral("FRubros")).toString());
        const quint8 tipo = quint8(r.value(QStringLiteral("FTipoPrecio")).toUInt());
        m_tipoPrecio->setCurrentIndex(m_tipoPrecio->findData(tipo));
        m_divisa->setCurrentIndex(m_divisa->findData(r.value(QStringLiteral("FDivisa")).toString()));
        m_todas->setChecked(r.value(QStringLiteral("FDivisaTodas")).toBool());
        // The two stored flags are turned back into the radio button's id. The code flag is looked
        // at first, so it wins if both are set; with neither the result is 0, no filter.
        const int filtro = r.value(QStringLiteral("FPorCodigo")).toBool() ? 1
            : r.value(QStringLiteral("FPorDescripcion")).toBool()         ? 2
                                                                          : 0;
        m_filtrar->button(filtro)->setChecked(true);
        // The header stores code and description limits in separate fields; the description pair
        // is read for filter 2 and the code pair otherwise.
        m_desde->setText(filtro == 2 ? r.value(QStringLiteral("FDescripcionDesde")).toString()
                                     : r.value(QStringLiteral("FCodigoDesde")).toString());
        m_hasta->setText(filtro == 2 ? r.value(QStringLiteral("FDescripcionHasta")).toString()
                                     : r.value(QStringLiteral("FCodigoHasta")).toString());
        const qint64 idProv = r.value(QStringLiteral("FIdProveedor")).toLongLong();
        if (idProv > 0 && LeerEmpresa(LeerEmpXId, idProv, m_proveedor))
            mostrarProveedor();
        m_palabra1->setText(r.value(QStringLiteral("FPalabra1")).toString());
        m_palabra2->setText(r.value(QStringLiteral("FPalabra2")).toString());
        // The groups are disabled and not the scroll area around them, so on a short screen the
        // filters of the batch can still be scrolled into view.
        for (QWidget* w : { static_cast<QWidget*>(m_grpParametros), static_cast<QWidget*>(m_grpFiltrar),
                 static_cast<QWidget*>(m_grpLimites), static_cast<QWidget*>(m_grpRubros),
                 static_cast<QWidget*>(m_grpProveedor), static_cast<QWidget*>(m_grpMarca),
                 static_cast<QWidget*>(m_grpPalabras), static_cast<QWidget*>(m_previsualizar) })
            w->setEnabled(false);
        m_redondea->hide();
        m_importar->hide();
        m_guardar->hide();
        m_cancelar->hide();
        m_modelo->editable = false;
        m_modelo->mostrar(
            TActualPrecios::SqlDetalleActualPrecio(m_idAct), columnas(tipo, m_conIva->isChecked()));
        // All the rows are read before counting, or the total below could be that of the first
        // chunk.
        m_modelo->leerTodo();
        m_estado2->setText(
            QStringLiteral("Artículos a actualizar : ") + QString::number(m_modelo->rowCount()));
        ajustarGrilla();
    }

    // The limits are cleared in both the text and the records, because a range chosen by code
    // means nothing when ordering by description. m_ordenFiltro then makes the article list open
    // in the order the range refers to.
    void elegirFiltro(int id)
    {
        m_grpRubros->setEnabled(id != 0);
        m_btnDesde->setEnabled(id != 0);
        m_btnHasta->setEnabled(id != 0);
        m_ordenFiltro = id == 1 ? ArtOrdXCodigo : id == 2 ? ArtOrdXDescripcion : ArtOrdXId;
        m_desde->clear();
        m_hasta->clear();
        LimpiaRArticulo(m_artDesde);
        LimpiaRArticulo(m_artHasta);
    }

    void elegirLimite(bool desde)
    {
        TRArticulo a;
        const QString rubros = desde ? GetListaRubrosPermitidos() : ExpandirRangos(m_rubros->text());
        // Cancelling, or returning an article without id, keeps the previous limit.
        if (AbrirArticulosMuestra(
                TArticulosOrdenadosX(m_ordenFiltro), 2, rubros, TSOBTiposArticulos {}, true, true, true, a)
                != mrOk
            || a.IdArticulo == 0)
            return;
        (desde ? m_artDesde : m_artHasta) = a;
        (desde ? m_desde : m_hasta)->setText(a.Codigo + QStringLiteral(" - ") + a.Descripcion);
    }

    void mostrarProveedor()
    {
        m_codProveedor->setText(m_proveedor.Codigo);
        m_nomProveedor->setText(m_proveedor.Nombre);
    }

    // Takes a snapshot of the form. cargarYCalcular() and guardar() each build their own, so a
    // change made on the form in between is seen by the second one.
    TFiltroActualPrecios filtro() const
    {
        TFiltroActualPrecios f;
        f.TipoPrecio = tipoElegido();
        f.Porcentaje = m_porcentaje->value();
        // A second guard for the rule that the cost carries no tax, whatever the check box says.
        f.PreciosConIVA = m_conIva->isChecked() && f.TipoPrecio != 1;
        f.DivisaTodas = m_todas->isChecked();
        const QString divisa = m_divisa->currentData().toString();
        // The filter holds the currency as a single character: the first of the selected code, or
        // P when no currency is selected.
        f.Divisa = divisa.isEmpty() ? QChar(u'P') : divisa.at(0);
        f.Rubros
            = m_rubros->text().trimmed().isEmpty() ? QStringLiteral("0-2047") : m_rubros->text().trimmed();
        f.FiltrarArticulos = m_filtrar->checkedId();
        // Both pairs of limits are passed along with the filter id. They are empty if no article
        // was picked, since elegirFiltro() clears the records.
        f.CodigoDesde = m_artDesde.Codigo;
        f.CodigoHasta = m_artHasta.Codigo;
        f.DescripcionDesde = m_artDesde.Descripcion;
        f.DescripcionHasta = m_artHasta.Descripcion;
        f.IdProveedor = m_proveedor.IdEmpresa;
        f.IdMarca = m_idMarca;
        f.Palabra1 = m_palabra1->text();
        f.Palabra2 = m_palabra2->text();
        return f;
    }

    // Picks the before and after pair that suits the price type. The three cases give seven
    // columns in the same positions, and ajustarGrilla() sets the widths by those positions, so a
    // column added here needs a change there.
    static QList<ModeloPrevia::Columna> columnas(quint8 tipo, bool conIva)
    {
        QList<ModeloPrevia::Columna> c { { QStringLiteral("Codigo"), QStringLiteral("Código"), false },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción"), false },
            { QStringLiteral("Rubro"), QStringLiteral("Rubro"), false } };
        if (tipo == 1)
            c << ModeloPrevia::Columna { QStringLiteral("CostoAnt"), QStringLiteral("Antes"), false }
              << ModeloPrevia::Columna { QStringLiteral("CostoPos"), QStringLiteral("Despues"), true };
        else if (!conIva) {
            // The sale price number forms the field name: for number 3 the pair is PrecioVenta3Ant
            // and PrecioVenta3Pos. With tax there is one pair of final price fields, whichever
            // sale price was chosen.
            const QString p = QStringLiteral("PrecioVenta%1").arg(NumeroPrecioVenta(tipo));
            c << ModeloPrevia::Columna { p + QStringLiteral("Ant"), QStringLiteral("Antes"), false }
              << ModeloPrevia::Columna { p + QStringLiteral("Pos"), QStringLiteral("Despues"), true };
        } else
            c << ModeloPrevia::Columna { QStringLiteral("PrecioVentaAntFinal"),
                QStringLiteral("Antes P.Final"), false }
              << ModeloPrevia::Columna { QStringLiteral("PrecioVentaPosFinal"),
                     QStringLiteral("Despues P.Final"), true };
        c << ModeloPrevia::Columna { QStringLiteral("DescuentoFijo"), QStringLiteral("Dto%"), true }
          << ModeloPrevia::Columna { QStringLiteral("Actualizar"), QStringLiteral("Actualizar"), true };
        return c;
    }

    void ajustarGrilla()
    {
        const bool hay = m_modelo->rowCount() > 0;
        m_vacia->setVisible(!hay);
        QHeaderView* h = m_grilla->horizontalHeader();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::Interactive);
        const int n = m_modelo->columnCount();
        // With the seven columns, n - 2 is 5: the code gets 100, the category 50, the two prices
        // 105 each, and the discount and the mark 75 each.
        for (int c = 0; c < n; ++c)
            m_grilla->setColumnWidth(c, c == 0 ? 100 : c == 2 ? 50 : c >= n - 2 ? 75 : 105);
        // The description takes what the other columns leave.
        if (n > 1)
            h->setSectionResizeMode(1, QHeaderView::Stretch);
        // Runs after each new content of the grid, so the button, and F2 with it, follows whether
        // there are rows to save.
        m_guardar->setEnabled(m_modoInsert && hay);
    }

    void mostrarVacia()
    {
        m_modelo->mostrar(QString(), columnas(tipoElegido(), false));
        ajustarGrilla();
    }

    // Common path of the preview and the import: loads the rows from the table named in origen,
    // asks about the sale prices, calculates and shows. The filter is read once at the top, so
    // loading, calculation and columns agree with each other.
    void cargarYCalcular(const QString& origen, bool conImportacion)
    {
        const TFiltroActualPrecios f = filtro();
        bool hay = false;
        // A failed load and an empty one both end here with an empty grid, which also disables
        // saving.
        if (!m_datos.CargarPrevia(f, origen, hay) || !hay) {
            mostrarVacia();
            if (!hay)
                MsjInfo(QStringLiteral("No se encuentran productos para actualizar con el filtro actual."));
            return;
        }
        // Reset first so that a yes given for an earlier cost preview does not carry over to this
        // one. The answer outlives this call: later edits of a new cost consult it to decide
        // whether to recalculate the sale prices.
        m_actPreciosVenta = false;
        if (f.TipoPrecio == 1)
            m_actPreciosVenta
                = ConfirmaSiNo(QStringLiteral("Esta Actualizando los Costos. \rDesea recalcular todos los "
                                              "Precios de Vta, por los % de recargo correspondientes.?"));
        m_estado1->clear();
        m_estado2->clear();
        m_datos.Calcular(f, conImportacion, m_actPreciosVenta);
        // Remembers how the rows on show were calculated, because the check box can still be
        // changed afterwards; guardar() uses this value.
        m_conIvaUsado = f.PreciosConIVA;
        // Selects everything because the model looks fields up by name and also needs
        // Id_PreciosTmp and Id_Articulo, which are not among the shown columns.
        m_modelo->mostrar(
            QStringLiteral("SELECT *\nFROM PrevPreciosTMP"), columnas(f.TipoPrecio, f.PreciosConIVA));
        ajustarGrilla();
    }

    void previsualizar() { cargarYCalcular(QStringLiteral("Articulos"), false); }

    // Lets the hook fill a table with imported prices and then treats that table as the source of
    // the preview. The hook reports the table's name and the price type through its arguments.
    void importar()
    {
        auto& importar = GanchosListasPreciosEspeciales::importarPreciosDesdePlanilla;
        if (!importar)
            return;
        QString tabla;
        quint8 tipo = 0;
        // Type 0 or an empty table name counts as nothing imported, even when the hook returns
        // mrOk.
        if (importar(tabla, m_conIva->isChecked() && tipoElegido() != 1, tipo) != mrOk || tipo == 0
            || tabla.isEmpty())
            return;
        const int i = m_tipoPrecio->findData(tipo);
        // The imported type may be one that this screen does not offer; the form is then left
        // untouched.
        if (i < 0)
            return;
        // Selected before loading because cargarYCalcular() takes the type from the combo. The
        // change also runs the combo's handler, which sets the tax box for the new type.
        m_tipoPrecio->setCurrentIndex(i);
        cargarYCalcular(tabla, true);
        // With imported rows on the grid, the type and the article filters are locked so that they
        // keep describing what was loaded. The percentage and the tax box stay available.
        if (m_modelo->rowCount() > 0)
            for (QWidget* w : { static_cast<QWidget*>(m_tipoPrecio), static_cast<QWidget*>(m_grpFiltrar),
                     static_cast<QWidget*>(m_grpLimites), static_cast<QWidget*>(m_grpRubros),
                     static_cast<QWidget*>(m_grpProveedor), static_cast<QWidget*>(m_grpMarca),
                     static_cast<QWidget*>(m_grpPalabras) })
                w->setEnabled(false);
    }

    void guardar()
    {
        // A cell being edited is posted first: its editor commits when it loses the focus.
        m_guardar->setFocus();
        if (m_modelo->rowCount() > 0
            && ConfirmaSiNo(QStringLiteral("Desea Guardar la Actualización de Precios?"))) {
            const QString nombre = m_tipoPrecio->currentText();
            // A proposed description that the user can change, up to 200 characters, before it is
            // stored with the batch.
            QString descripcion = QStringLiteral("Actualización del precio ") + nombre
                + QStringLiteral(" de ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
            if (AbrirLineaConLargo(QStringLiteral("Concepto de la Actualización del precio ") + nombre,
                    descripcion, 200, true)
                == mrOk) {
                TFiltroActualPrecios f = filtro();
                // The prices in the preview were calculated with this tax setting, so it replaces
                // the one read from the form just now.
                f.PreciosConIVA = m_conIvaUsado;
                const qint64 id = m_datos.Guardar(f, descripcion);
                // The id is replaced just when the store gives a positive one; otherwise the one
                // received at construction remains.
                if (id > 0)
                    m_idAct = int(id);
            }
        }
        accept();
    }

    bool m_modoInsert;
    int m_idAct;
    // The grid's model holds a reference to this object, so cell edits, calculation, rounding and
    // saving all act on the same preview.
    TActualPrecios m_datos;
    // Whether the user asked for the sale prices to follow the cost; set by each preview and read
    // on cost edits.
    bool m_actPreciosVenta = false;
    bool m_conIvaUsado = false;
    // Order in which the article list opens when picking a limit; follows the filter radio
    // buttons.
    int m_ordenFiltro = ArtOrdXId;
    // 0 means no brand filter.
    int m_idMarca = 0;
    TREmpresa m_proveedor;
    // The articles picked as range limits. These records feed the filter, while m_desde and
    // m_hasta just display them.
    TRArticulo m_artDesde;
    TRArticulo m_artHasta;

    QWidget* m_izquierda;
    QGroupBox* m_grpParametros;
    QGroupBox* m_grpFiltrar;
    QGroupBox* m_grpLimites;
    QGroupBox* m_grpRubros;
    QGroupBox* m_grpProveedor;
    QGroupBox* m_grpMarca;
    QGroupBox* m_grpPalabras;
    QGroupBox* m_grpPrevia;
    QDoubleSpinBox* m_porcentaje;
    QComboBox* m_tipoPrecio;
    QCheckBox* m_conIva;
    QPushButton* m_redondea;
    QPushButton* m_importar;
    QButtonGroup* m_filtrar;
    QLineEdit* m_desde;
    QLineEdit* m_hasta;
    QPushButton* m_btnDesde;
    QPushButton* m_btnHasta;
    QComboBox* m_conjuntos;
    QLineEdit* m_rubros;
    QPushButton* m_btnRubros;
    QComboBox* m_divisa;
    QCheckBox* m_todas;
    QLineEdit* m_codProveedor;
    QLineEdit* m_nomProveedor;
    QPushButton* m_btnProveedor;
    QPushButton* m_btnSinProveedor;
    QLineEdit* m_marca;
    QPushButton* m_btnMarca;
    QPushButton* m_btnSinMarca;
    QLineEdit* m_palabra1;
    QLineEdit* m_palabra2;
    QPushButton* m_previsualizar;
    QTableView* m_grilla;
    ModeloPrevia* m_modelo;
    QLabel* m_vacia;
    QStatusBar* m_estado;
    QLabel* m_estado1;
    QLabel* m_estado2;
    QPushButton* m_guardar;
    QPushButton* m_cancelar;
    QPushButton* m_salir;
    QAction* m_actImportar;
    QSqlQueryModel* m_tipos = nullptr;
};

} // namespace

// Builds the dialog without showing it or waiting for a result, so a caller that needs the id of a
// new batch has to use AbrirActualPrecios() instead.
QWidget* CrearFrmActualPrecios(bool ModoInsert, int IdAct)
{
    return new TFrmActualPrecios(ModoInsert, IdAct);
}

int AbrirActualPrecios(bool ModoInsert, int& IdAct)
{
    // The constructor already runs queries through DtMod, so without it the dialog cannot even be
    // built.
    if (!DtMod)
        return mrCancel;
    // Held in a named variable so that it stays in force until the dialog has closed; a temporary
    // would end on this line.
    GuardaEnterComoTab enter(true);
    auto* f = new TFrmActualPrecios(ModoInsert, IdAct);
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    return EjecutarYLiberar(f, [&](int r) {
        // The id is read through f inside the callback, while the dialog still exists. Cancelling,
        // or browsing a stored batch, leaves the caller's IdAct unchanged.
        if (r == mrOk && ModoInsert)
            IdAct = f->idActualPrecio();
    });
}
