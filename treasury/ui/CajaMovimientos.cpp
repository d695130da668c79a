/*
 * Holds two modal screens: a browser of cash movements with totals, and a summary of inflows and
 * outflows by type of movement, whose rows open the browser for that type. In the browser cargar()
 * turns the combos into the filter, runs the statement and refills grid, caption and totals. In
 * the summary consultar() first has the figures prepared by CargaCajaTMP() and then opens them in
 * the grid. The grids are registered on construction and released in the destructors, and view
 * rows are mapped through the companion's proxy before a model is read.
 */
#include "CajaMovimientos.h"

#include "CajaMovimientosDatos.h"
#include "CajaRptMovimientos.h"
#include "ColumnasVisibles.h"
#include "ComprobantesABM.h"
#include "ConsultaSQL.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "FechaDesdeHasta.h"
#include "FuentesInformes.h"
#include "GanchosDialogos.h"
#include "Registros.h"
#include "ZtWinReg.h"
#include "qmkDBGrid.h"
#include "qmkGanchos.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkPermisos.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Creates a button at the end of the row. Auto-default is off so that Enter in another control
// does not press it. The text is read as UTF-8, so accented captions are possible.
QPushButton* Boton(QWidget* padre, const char* texto, const char* nombre, QHBoxLayout* fila)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    fila->addWidget(b);
    return b;
}

// The combo shows one column of a query model, so a combo row and a model row have the same
// number. ValorDe() and UbicarValor() depend on that, and on the key being in column 0.
QComboBox* Lista(QWidget* padre, const char* nombre, QSqlQueryModel* modelo, int columnaTexto)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setModel(modelo);
    c->setModelColumn(columnaTexto);
    c->setMinimumWidth(150);
    return c;
}

// Returns the key of the selected row. No selection gives 0, and so does a NULL or a key that is
// not a number.
int ValorDe(const QComboBox* c, const QSqlQueryModel* m)
{
    return c->currentIndex() < 0 ? 0 : m->record(c->currentIndex()).value(0).toInt();
}

// Selects the first row whose key matches; with no match the combo stays as it was. The comparison
// as text makes a key delivered as "12" match the number 12, whatever type the driver returns.
void UbicarValor(QComboBox* c, const QSqlQueryModel* m, const QVariant& valor)
{
    for (int f = 0; f < m->rowCount(); ++f)
        if (m->record(f).value(0) == valor || m->record(f).value(0).toString() == valor.toString()) {
            c->setCurrentIndex(f);
            return;
        }
}

// Profile 1 decides whether the user combo of either screen can be changed.
bool EsAdministrador() { return TienePerfil(Conjunto256 { 1 }, false); }

// Rows of documents with discounts stand out white on black.
class DelegadoDescuentos : public QStyledItemDelegate {
public:
    // The column is a position in the query. It is valid for the view's indexes as long as the
    // proxy keeps the columns in the same order.
    DelegadoDescuentos(QObject* padre, int columna)
        : QStyledItemDelegate(padre)
        , m_columna(columna)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // The flag is read from the cell's own row, so the whole row is painted alike. EditRole
        // gives the stored value and not a formatted text.
        if (!i.siblingAtColumn(m_columna).data(Qt::EditRole).toBool())
            return;
        // The text colour has to be chosen before the selected state is cleared below, as it is
        // what still tells a selected row from the others.
        const QColor texto = (o->state & QStyle::State_Selected)
            ? o->palette.color(QPalette::Active, QPalette::HighlightedText)
            : QColor(Qt::white);
        // With the state left on, the style would paint its highlight instead of the black
        // background.
        o->state &= ~QStyle::State_Selected;
        o->backgroundBrush = QBrush(Qt::black);
        o->palette.setColor(QPalette::Text, texto);
    }

private:
    int m_columna;
};

// ---- The movements browser ----

class TFrmCajaMovimientos : public QDialog {
public:
    // Prepares the controls but loads no movements; cargar() has to be called before the screen is
    // shown. With esXParametro the types come fixed in the filter and the type combo is hidden.
    TFrmCajaMovimientos(TReporteCaja tr, const TFiltroCajaMovimientos& filtro, bool esXParametro)
        : m_tr(tr)
        , m_filtro(filtro)
        , m_esXParametro(esXParametro)
        , m_modelo(new QSqlQueryModel(this))
        , m_usuarios(new QSqlQueryModel(this))
        , m_divisas(new QSqlQueryModel(this))
        , m_tipos(new QSqlQueryModel(this))
        , m_remarca(LeerIniSI(SeccionIni(), QStringLiteral("RemarcaComprobantesConDtosEnCajaMovs")))
    {
        setObjectName(QStringLiteral("FrmCajaMovimientos"));
        setWindowTitle(QStringLiteral("Movimientos de Caja"));
        auto* principal = new QVBoxLayout(this);
        auto* filtros = new QHBoxLayout;
        // The lists are opened before the combos are placed, because UbicarValor() searches the
        // rows already loaded.
        AbrirUsuariosCajaModelo(m_usuarios);
        AbrirDivisasCajaModelo(m_divisas);
        AbrirTiposMovCajaModelo(m_tipos);
        m_cbUsuario = Lista(this, "CbUsuario", m_usuarios, 1);
        m_cbDivisa = Lista(this, "CbDivisa", m_divisas, 1);
        m_cbTipo = Lista(this, "CbTipo", m_tipos, 1);
        m_lblTipo = new QLabel(QStringLiteral("Tipo :"), this);
        filtros->addWidget(new QLabel(QStringLiteral("Usuario :"), this));
        filtros->addWidget(m_cbUsuario);
        filtros->addWidget(new QLabel(QStringLiteral("Divisa :"), this));
        filtros->addWidget(m_cbDivisa);
        filtros->addWidget(m_lblTipo);
        filtros->addWidget(m_cbTipo);
        filtros->addStretch(1);
        principal->addLayout(filtros);

        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdMovimientos"));
        principal->addWidget(m_grilla, 1);
        // From here the view may work on a proxy of m_modelo, so a row of the view is not
        // necessarily the same row of the model.
        RegistrarGrilla(m_grilla, false, m_modelo);

        m_grupoTotales = new QGroupBox(this);
        auto* totales = new QHBoxLayout(m_grupoTotales);
        m_ingreso = totalEtiqueta("Ingresos", "EdtIngresos", totales);
        m_egreso = totalEtiqueta("Egresos", "EdtEgresos", totales);
        m_saldo = totalEtiqueta("Saldo", "EdtSaldo", totales);
        totales->addStretch(1);
        principal->addWidget(m_grupoTotales);

        auto* botones = new QHBoxLayout;
        auto* imprimir = Boton(this, "&Imprimir [F7]", "BtnImprimir", botones);
        botones->addStretch(1);
        auto* salir = Boton(this, "&Salir", "BtnSalir", botones);
        principal->addLayout(botones);

        // The user's box: fixed on the session user for all but administrators.
        if (m_filtro.idUsuario != 0)
            UbicarValor(m_cbUsuario, m_usuarios, m_filtro.idUsuario);
        // Comes after the filter's user has been placed, so that the session user takes
        // precedence. The disabled combo still counts: cargar() reads the user from it.
        if (!EsAdministrador()) {
            UbicarValor(m_cbUsuario, m_usuarios, GetIdUsuarioActivo());
            m_cbUsuario->setEnabled(false);
        }
        // The kind of report only sets the starting type, 3 for CjSoloEfectivo and 5 for
        // CjaSoloChde3. The user can then pick another one.
        if (m_esXParametro) {
            m_cbTipo->hide();
            m_lblTipo->hide();
        } else if (m_tr == CjSoloEfectivo) {
            UbicarValor(m_cbTipo, m_tipos, 3);
        } else if (m_tr == CjaSoloChde3) {
            UbicarValor(m_cbTipo, m_tipos, 5);
        }
        // The signal activated comes only from a choice by the user, so placing the combos from
        // code does not reload the grid.
        connect(m_cbTipo, &QComboBox::activated, this, [this] { cargar(); });
        connect(m_cbDivisa, &QComboBox::activated, this, [this] { cargar(); });
        connect(m_cbUsuario, &QComboBox::activated, this, [this] { cargar(); });
        connect(imprimir, &QPushButton::clicked, this, [this] { this->imprimir(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_grilla, &QTableView::doubleClicked, this, [this] { verComprobante(); });
        resize(1180, 560);
    }
    // Runs while the view still exists; child widgets are destroyed later, by the base class.
    ~TFrmCajaMovimientos() override { LiberarGrilla(m_grilla); }

    // Reloads everything shown from the current combos and returns the number of rows. Mostrar()
    // uses that number to decide whether to open the screen, and verComprobante() calls this again
    // after a document has been opened.
    int cargar()
    {
        // Without a selection the first currency is taken, and with an empty list the letter P.
        const QString divisa = m_divisas->record(qMax(0, m_cbDivisa->currentIndex())).value(0).toString();
        m_filtro.divisa = divisa.isEmpty() ? QChar(u'P') : divisa.at(0);
        // When called with parameters the types in the filter must survive each reload, so the
        // hidden combo is not read.
        if (!m_esXParametro)
            m_filtro.tipos = TiposCajaElegidos(ValorDe(m_cbTipo, m_tipos));
        // From the first load on, the combo decides the user, whatever id the filter brought.
        m_filtro.idUsuario = ValorDe(m_cbUsuario, m_usuarios);
        const QString nombreDivisa = NombreDivisa(m_filtro.divisa);
        setWindowTitle(QStringLiteral("Movimientos de Caja del ") + m_filtro.desde.toString(QStringLiteral("dd-MM-yy"))
            + QStringLiteral(" al ") + m_filtro.hasta.toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(" en ") + nombreDivisa);
        // Kept in a member so that printing repeats exactly the statement behind the grid, even
        // though the combos can change the filter.
        m_sql = SqlCajaMovimientos(m_filtro);
        DtMod->AbrirModelo(m_modelo, m_sql, QStringLiteral("MyQCajaMovimientos"));
        // The formats and the column layout work on the result just loaded, so they follow the
        // opening of the model.
        FormateaCamposReales(*m_modelo);
        FormateaCamposFecha(QStringLiteral("DD/MM/YY"), *m_modelo);
        MostrarColumnas(m_grilla, m_modelo,
            { { "Fecha", "Fecha", 70 }, { "Hora", "Hora", 60 }, { "Detalle", "Concepto", 200 }, { "ModoPagoSTR", "Modo", 80 },
                { "RubroSTR", "Rubro", 60 }, { "DetalleSTR", "Detalle", 170 }, { "EntroPesos", "Ingreso", 90 },
                { "SalioPesos", "Egreso", 90 }, { "DivisaStr", "Div", 35 }, { "TipoCompOriSTR", "Tipo", 45 },
                { "NroCompOriStr", "Número", 75 }, { "CodEmpreOri", "Cod Empre", 70 }, { "ClaseEmp", "CE", 30 },
                { "Id_CjaRubGas", "RG", 35 }, { "Usuario", "Usuario", 80 } });
        // The position is -1 if the statement has no such column, and then nothing is highlighted.
        // The delegate is created once and keeps this position in later loads, so the column must
        // not move between statements.
        const int colDto = m_modelo->record().indexOf(QStringLiteral("ComprobanteTieneDescuentos"));
        if (m_remarca && !m_delegado && colDto >= 0) {
            m_delegado = new DelegadoDescuentos(m_grilla, colDto);
            m_grilla->setItemDelegate(m_delegado);
        }
        // Adds the rows of the model and not those of the view, so order or filtering in the grid
        // does not alter the totals. Inflows of 100 and 50 with an outflow of 30 show 150, 30 and
        // 120.
        double ingreso = 0;
        double egreso = 0;
        for (int f = 0; f < m_modelo->rowCount(); ++f) {
            ingreso += m_modelo->record(f).value(QStringLiteral("EntroPesos")).toDouble();
            egreso += m_modelo->record(f).value(QStringLiteral("SalioPesos")).toDouble();
        }
        const QString abrev = NombreAbrDivisa(m_filtro.divisa) + u' ';
        m_grupoTotales->setTitle(QStringLiteral("Totales en ") + nombreDivisa);
        m_ingreso->setText(abrev + TextoImporte(ingreso));
        m_egreso->setText(abrev + TextoImporte(egreso));
        m_saldo->setText(abrev + TextoImporte(ingreso - egreso));
        // Leaves a current row, which verComprobante() needs.
        if (m_modelo->rowCount() > 0)
            m_grilla->selectRow(0);
        return m_modelo->rowCount();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        if (e->key() == Qt::Key_F7) {
            imprimir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QLineEdit* totalEtiqueta(const char* texto, const char* nombre, QHBoxLayout* fila)
    {
        fila->addWidget(new QLabel(QString::fromUtf8(texto), this));
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(150);
        fila->addWidget(e);
        return e;
    }

    // Gives the model row behind the current view row, or -1 without one. In a sorted grid the
    // first view row may be the eighth of the model; mapToSource() then turns 0 into 7.
    int filaActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return -1;
        const auto* c = CompanionDeGrilla(m_grilla);
        return c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row();
    }

    void verComprobante()
    {
        const int fila = filaActual();
        if (fila < 0)
            return;
        const QSqlRecord r = m_modelo->record(fila);
        // A NULL also reads as 0: the movement has no document to open.
        const int id = r.value(QStringLiteral("Id_Comprobante")).toInt();
        if (id == 0)
            return;
        // Noted before the reload, because cargar() replaces the rows and the movement may end up
        // at another position. If it is no longer there, the first row stays selected.
        const qint64 idCaja = r.value(QStringLiteral("Id_Caja")).toLongLong();
        AbrirComprobantesABM(id);
        cargar();
        for (int f = 0; f < m_modelo->rowCount(); ++f)
            if (m_modelo->record(f).value(QStringLiteral("Id_Caja")).toLongLong() == idCaja) {
                const auto* c = CompanionDeGrilla(m_grilla);
                const QModelIndex fuente = m_modelo->index(f, 0);
                // The way back from filaActual(): the row found in the model is turned into the
                // row of the view.
                m_grilla->selectRow(c && c->proxy() ? c->proxy()->mapFromSource(fuente).row() : f);
                break;
            }
    }

    void imprimir()
    {
        // The report reads its own run of the loaded statement; the grid keeps its rows.
        ConsultaSQL q(QStringLiteral("FrmCajaMovimientos"), QStringLiteral("MyQCajaMovimientos"));
        if (!q.ejecutar(m_sql))
            return;
        // The caption set by cargar() carries the period and the currency, so the report receives
        // both in one text.
        AbrirCajaRptMovimientos(q.query(), windowTitle());
    }

    // Read just in the constructor, for the starting type.
    TReporteCaja m_tr;
    TFiltroCajaMovimientos m_filtro;
    bool m_esXParametro;
    QSqlQueryModel* m_modelo;
    QSqlQueryModel* m_usuarios;
    QSqlQueryModel* m_divisas;
    QSqlQueryModel* m_tipos;
    bool m_remarca;
    QComboBox* m_cbUsuario;
    QComboBox* m_cbDivisa;
    QComboBox* m_cbTipo;
    QLabel* m_lblTipo;
    QTableView* m_grilla;
    QGroupBox* m_grupoTotales;
    QLineEdit* m_ingreso;
    QLineEdit* m_egreso;
    QLineEdit* m_saldo;
    // Null until a load finds the flag column with the highlighting switched on; the grid is its
    // parent and deletes it.
    DelegadoDescuentos* m_delegado = nullptr;
    QString m_sql;
};

// Loads first and opens the screen only if there is something to show. The form lives on the
// stack, so its grid is released when the modal loop ends.
void Mostrar(TReporteCaja tr, const TFiltroCajaMovimientos& filtro, bool esXParametro)
{
    TFrmCajaMovimientos form(tr, filtro, esXParametro);
    if (MsjSinResultado(form.cargar()))
        return;
    form.exec();
}

// ---- The inflow and outflow summary ----

class TFrmCajaEntradasSalidasMuestra : public QDialog {
public:
    // Opens with the server's date as both ends of the period and with an empty grid; the figures
    // appear after Consultar.
    TFrmCajaEntradasSalidasMuestra()
        : m_usuarios(new QSqlQueryModel(this))
        , m_entidades(new QSqlQueryModel(this))
        , m_sucursales(new QSqlQueryModel(this))
        , m_modelo(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmCajaEntradasSalidasMuestra"));
        setWindowTitle(QStringLiteral("Consulta de Entrada y Salida de Valores"));
        auto* principal = new QVBoxLayout(this);
        auto* fila1 = new QHBoxLayout;
        m_desde = GanchosDialogos::FechaServidor();
        m_hasta = m_desde;
        m_lblFechas = new QLabel(this);
        m_lblFechas->setObjectName(QStringLiteral("LblFechas"));
        fila1->addWidget(new QLabel(QStringLiteral("Periodo :"), this));
        fila1->addWidget(m_lblFechas);
        auto* fechas = Boton(this, "Fechas", "BtnFechas", fila1);
        auto* limpiar = Boton(this, "Limpiar", "BtnLimpiarFechas", fila1);
        m_soloActiva = new QCheckBox(QStringLiteral("Solo Caja Activa"), this);
        m_soloActiva->setObjectName(QStringLiteral("ChkSoloCajaActiva"));
        fila1->addWidget(m_soloActiva);
        fila1->addStretch(1);
        principal->addLayout(fila1);
        auto* fila2 = new QHBoxLayout;
        AbrirUsuariosCajaModelo(m_usuarios);
        m_cbUsuario = Lista(this, "CbUsuario", m_usuarios, 1);
        m_cbEntidad = Lista(this, "CbEntidad", m_entidades, 1);
        m_cbSucursal = Lista(this, "CbSucursal", m_sucursales, 1);
        fila2->addWidget(new QLabel(QStringLiteral("Usuario :"), this));
        fila2->addWidget(m_cbUsuario);
        fila2->addWidget(new QLabel(QStringLiteral("Entidad :"), this));
        fila2->addWidget(m_cbEntidad);
        fila2->addWidget(new QLabel(QStringLiteral("Sucursal :"), this));
        fila2->addWidget(m_cbSucursal);
        auto* consultar = Boton(this, "Consultar", "BtnConsultar", fila2);
        fila2->addStretch(1);
        principal->addLayout(fila2);

        m_grilla = new TqmkGrillaSumas(this);
        m_grilla->grilla()->setObjectName(QStringLiteral("GrdEntradasSalidas"));
        RegistrarGrilla(m_grilla->grilla(), false, m_modelo);
        // The grid with sums has to read the proxy, which is obtained from the companion and
        // therefore requires the registration above.
        m_grilla->setModel(CompanionDeGrilla(m_grilla->grilla())->proxy());
        principal->addWidget(m_grilla, 1);

        auto* botones = new QHBoxLayout;
        auto* imprimir = Boton(this, "&Imprimir [F7]", "BtnImprimir", botones);
        auto* excel = Boton(this, "Exportar a Excel", "BtnExcel", botones);
        auto* tarjetas = Boton(this, "&Resumen por Tarjetas", "BtnTarjetas", botones);
        botones->addStretch(1);
        auto* salir = Boton(this, "&Salir", "BtnSalir", botones);
        principal->addLayout(botones);

        // Precedes cargarEntidades(), since the entities offered depend on the user selected here.
        if (!EsAdministrador()) {
            UbicarValor(m_cbUsuario, m_usuarios, GetIdUsuarioActivo());
            m_cbUsuario->setEnabled(false);
        }
        cargarEntidades();
        mostrarFechas();
        connect(fechas, &QPushButton::clicked, this, [this] {
            // The dialog works on copies, so cancelling it keeps the period. Without a period it
            // proposes the server's date, and a missing end takes the start.
            QDate d = m_desde.isValid() ? m_desde : GanchosDialogos::FechaServidor();
            QDate h = m_hasta.isValid() ? m_hasta : d;
            if (AbrirFechaDesdeHasta(QStringLiteral("Indique Periodo"), d, h) == mrOk) {
                m_desde = d;
                m_hasta = h;
                mostrarFechas();
            }
        });
        // Two invalid dates stand for "no period"; the label, the titles and drillDown() test for
        // them.
        connect(limpiar, &QPushButton::clicked, this, [this] {
            m_desde = QDate();
            m_hasta = QDate();
            mostrarFechas();
        });
        // The lists form a chain, user, entity and branch: a change in one reloads those after it.
        connect(m_cbUsuario, &QComboBox::activated, this, [this] { cargarEntidades(); });
        connect(m_cbEntidad, &QComboBox::activated, this, [this] { cargarSucursales(); });
        connect(consultar, &QPushButton::clicked, this, [this] { this->consultar(); });
        connect(m_grilla->grilla(), &QTableView::doubleClicked, this, [this] { drillDown(); });
        connect(imprimir, &QPushButton::clicked, this, [this] { this->imprimir(); });
        connect(excel, &QPushButton::clicked, this, [this] {
            ExportarVistaAExcel(m_grilla->grilla(), true,
                QStringLiteral("Total de Entradas y Salidas por Movimientos de Caja de ") + fecha(m_desde)
                    + QStringLiteral(" al ") + fecha(m_hasta));
        });
        connect(tarjetas, &QPushButton::clicked, this, [this] { resumenTarjetas(); });
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        resize(760, 420);
    }
    ~TFrmCajaEntradasSalidasMuestra() override { LiberarGrilla(m_grilla->grilla()); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            accept();
            return;
        }
        if (e->key() == Qt::Key_F7) {
            imprimir();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    static QString fecha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

    void mostrarFechas()
    {
        m_lblFechas->setText(m_desde.isValid() ? fecha(m_desde) + QStringLiteral(" - ") + fecha(m_hasta)
                                               : QStringLiteral("Sin Período"));
    }

    void cargarEntidades()
    {
        AbrirEntidadesCajaModelo(m_entidades, ValorDe(m_cbUsuario, m_usuarios));
        // Setting the index from code does not emit activated, so the branches are reloaded by an
        // explicit call.
        m_cbEntidad->setCurrentIndex(0);
        cargarSucursales();
    }

    void cargarSucursales()
    {
        const qint64 entidad = ValorDe(m_cbEntidad, m_entidades);
        AbrirSucursalesCajaModelo(m_sucursales, entidad, ValorDe(m_cbUsuario, m_usuarios), EsUsuarioTecnico());
        m_cbSucursal->setCurrentIndex(0);
        // A branch can be chosen only within an entity; with key 0 the combo goes back to its
        // first row and is disabled.
        m_cbSucursal->setEnabled(entidad != 0);
    }

    // Built from the controls at each call and never stored, so each action works with what the
    // screen shows at that moment.
    TFiltroEntradasSalidas filtro() const
    {
        TFiltroEntradasSalidas f;
        f.desde = m_desde;
        f.hasta = m_hasta;
        f.idUsuario = ValorDe(m_cbUsuario, m_usuarios);
        f.idEntidad = ValorDe(m_cbEntidad, m_entidades);
        f.idSucursal = ValorDe(m_cbSucursal, m_sucursales);
        f.soloCajaActiva = m_soloActiva->isChecked();
        f.sinCtaCte = LeerIniSI(SeccionIni(), QStringLiteral("EsBrulm"));
        return f;
    }

    void consultar()
    {
        // If the preparation fails, the rows of the previous query stay in the grid.
        if (!CargaCajaTMP(filtro()))
            return;
        AbrirCajaTMPModelo(m_modelo);
        FormateaCamposReales(*m_modelo);
        MostrarColumnas(m_grilla->grilla(), m_modelo,
            { { "TMov", "Tipo de Movimiento", 200 }, { "Entradas", "Entradas", 120 }, { "Salidas", "Salidas", 120 },
                { "Saldo", "Saldo", 120 } });
        m_grilla->setColumnasSuma({ 2, 3, 4 });
    }

    // Opens the browser for the type of movement of the current row, with the user, branch and
    // entity selected here.
    void drillDown()
    {
        const QModelIndex i = m_grilla->grilla()->currentIndex();
        if (!i.isValid())
            return;
        const auto* c = CompanionDeGrilla(m_grilla->grilla());
        // TipoMovCaja is read from the model, as it is not among the columns laid out in the grid.
        // The view row is mapped first, because the grid may be sorted.
        const QSqlRecord r = m_modelo->record(c && c->proxy() ? c->proxy()->mapToSource(i).row() : i.row());
        const TFiltroEntradasSalidas f = filtro();
        // The set has the row's type as its single member. The browser needs real dates for its
        // caption, so a missing period becomes 2000 to 2200.
        AbrirCajaMovimientosXParametros(Conjunto256 { r.value(QStringLiteral("TipoMovCaja")).toInt() }, f.idUsuario,
            f.idSucursal, false, f.idEntidad, m_desde.isValid() ? m_desde : QDate(2000, 1, 1),
            m_hasta.isValid() ? m_hasta : QDate(2200, 1, 1));
    }

    void imprimir()
    {
        // The report is made from the rows already in the grid, so before a query there is nothing
        // to print.
        if (m_modelo->rowCount() == 0)
            return;
        PrevisualizarReporte(ComponerCajaEntradasSalidasRpt(*m_modelo, m_desde, m_hasta), this);
    }

    void resumenTarjetas()
    {
        const bool debito = ConfirmaSiNo(QStringLiteral("Total de Tarjetas de Debito(SI) / Credito(NO)?"));
        const TFiltroEntradasSalidas f = filtro();
        ConsultaSQL q(QStringLiteral("FrmCajaEntradasSalidasMuestra"), QStringLiteral("MyQTarjetas"));
        if (!q.ejecutar(SqlCajaTotalesTarjetas(f, debito)))
            return;
        TReporte r;
        // The title has two lines, the period above and the chosen filters below, which is why its
        // label is multiline.
        r.titulo = QStringLiteral("Total de Tarjetas de ") + (debito ? QStringLiteral("Debito") : QStringLiteral("Credito"))
            + QStringLiteral(" del Periodo ") + fecha(m_desde) + QStringLiteral(" al ") + fecha(m_hasta) + u'\n'
            + QStringLiteral("Entidad : ") + m_cbEntidad->currentText() + QStringLiteral(" | ") + QStringLiteral("Sucursal : ")
            + m_cbSucursal->currentText() + QStringLiteral(" | ") + QStringLiteral("Usuario : ") + m_cbUsuario->currentText();
        EncabezadoReporte(r);
        r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 30), r.titulo, Qt::AlignHCenter | Qt::AlignVCenter).Negrita().Multilinea());
        r.bandaTitulo.alto = 34;
        QFont negrita = r.fuente;
        negrita.setBold(true);
        const QList<TColumnaReporte> cols { { QStringLiteral("Tarjeta"), QStringLiteral("Tarjeta"), 220, TFormatoCampo::Texto },
            { QStringLiteral("Totales"), QStringLiteral("Total"), 100, TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter, true } };
        // The column positions are returned so that the totals line up under their columns.
        const QList<qreal> xs = AgregarColumnas(r, cols, negrita);
        AgregarTotales(r.resumen, cols, xs, QStringLiteral("Total"), QString(), TAmbitoTotal::Reporte);
        r.formatoImporte = ImporteDosDecimales;
        auto fuente = FuenteDeQuery(q.query());
        // Counts the rows while the report is composed, so the count is valid only after
        // ComponerReporte(). An empty result is noticed this way without a second query.
        FuenteContada contada(*fuente);
        const TReporteCompuesto rep = ComponerReporte(r, contada);
        if (MsjSinResultado(contada.cantidad))
            return;
        PrevisualizarReporte(rep, this);
    }

    QSqlQueryModel* m_usuarios;
    QSqlQueryModel* m_entidades;
    QSqlQueryModel* m_sucursales;
    QSqlQueryModel* m_modelo;
    QDate m_desde;
    QDate m_hasta;
    QLabel* m_lblFechas;
    QCheckBox* m_soloActiva;
    QComboBox* m_cbUsuario;
    QComboBox* m_cbEntidad;
    QComboBox* m_cbSucursal;
    TqmkGrillaSumas* m_grilla;
};

} // namespace

// Leaves types and user to the combos of the browser, which cargar() reads; only period, entity
// and the active-box choice are settled here.
void AbrirCajaMovimientos(TReporteCaja TR)
{
    TFiltroCajaMovimientos f;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), f.desde, f.hasta) != mrOk)
        return;
    f.soloCajaActiva = ConfirmaSiNo(QStringLiteral("Incluir Solo los Movimientos de la Caja Activa"));
    f.idEntidad = GetIdEntidadActiva();
    Mostrar(TR, f, false);
}

void AbrirCajaMovimientosXParametros(const Conjunto256& SOBTipoMovsCaja, int IdUsr, int IdSuc, bool SoloMovCjaAct,
    qint64 IdEnt, const QDate& FDesde, const QDate& FHasta)
{
    TFiltroCajaMovimientos f;
    // The filter holds a list, so the set is walked over its whole range, 0 to 255: a set of 3 and
    // 5 gives the list 3, 5.
    for (int t = 0; t < 256; ++t)
        if (SOBTipoMovsCaja.contiene(t))
            f.tipos << t;
    // The list that reaches the statement is the one returned here, not the set as received.
    f.tipos = TiposCajaDrillDown(f.tipos);
    f.idUsuario = IdUsr;
    f.idSucursal = IdSuc;
    f.soloCajaActiva = SoloMovCjaAct;
    f.idEntidad = IdEnt;
    f.desde = FDesde;
    f.hasta = FHasta;
    // With the last argument true the type combo is hidden and the kind of report has no effect.
    Mostrar(CjHistorico, f, true);
}

void AbrirCajaEntradasSalidasMuestra()
{
    TFrmCajaEntradasSalidasMuestra form;
    form.exec();
}

// Composes the report without showing it; the caller decides about the preview. Rows come from the
// model as loaded, with no new query.
TReporteCompuesto ComponerCajaEntradasSalidasRpt(const QSqlQueryModel& filas, const QDate& desde, const QDate& hasta)
{
    TReporte r;
    // An invalid date gives an empty text, so a report without a period keeps its title with the
    // dates blank.
    const auto f = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yy")) : QString(); };
    r.titulo = QStringLiteral("Total de Entradas y Salidas por Tipo de Movimientos de Caja") + u'\n' + QStringLiteral("Periodo ")
        + f(desde) + QStringLiteral(" al ") + f(hasta);
    EncabezadoReporte(r);
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 30), r.titulo, Qt::AlignHCenter | Qt::AlignVCenter)
                              .Negrita()
                              .Multilinea()
                              .Nombre(QStringLiteral("LblTitulo")));
    r.bandaTitulo.alto = 34;
    r.formatoImporte = ImporteDosDecimales;
    QFont negrita = r.fuente;
    negrita.setBold(true);
    const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;
    const QList<TColumnaReporte> cols { { QStringLiteral("Descripción"), QStringLiteral("TMov"), 200, TFormatoCampo::Texto },
        { QStringLiteral("Entradas"), QStringLiteral("Entradas"), 100, TFormatoCampo::Importe, der, true },
        { QStringLiteral("Salidas"), QStringLiteral("Salidas"), 100, TFormatoCampo::Importe, der, true },
        { QStringLiteral("Saldo"), QStringLiteral("Saldo"), 100, TFormatoCampo::Importe, der, true } };
    const QList<qreal> xs = AgregarColumnas(r, cols, negrita);
    // One line of totals for the whole report, placed with the positions that AgregarColumnas()
    // returned.
    AgregarTotales(r.resumen, cols, xs, QStringLiteral("Total"), QString(), TAmbitoTotal::Reporte);
    // The source reads from filas and ends with this function, so the model has to stay loaded
    // until the composition below is done.
    auto fuente = FuenteDeModeloSQL(filas);
    return ComponerReporte(r, *fuente);
}
