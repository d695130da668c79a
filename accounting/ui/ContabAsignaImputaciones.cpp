#include "ContabAsignaImputaciones.h"

#include "ArticulosMuestra.h"
#include "ContabImputacion.h"
#include "ContabPlanDeCuentasABM.h"
#include "DlgComun.h"
#include "EmpresasMuestra.h"
#include "RubrosArticulos.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

struct TColumnaVisible {
    QString columna; // an account column, or "Codigo" / "Descripcion" of the rule
    bool descripcion = false; // the account's description instead of its code
    QString titulo;
};

// The account columns a type shows, with their captions.
QList<TColumnaVisible> columnasTipo(int tipo)
{
    const QString c1 = QStringLiteral("Id_CuentaContab1");
    const QString c2 = QStringLiteral("Id_CuentaContab2");
    const QString ap = QStringLiteral("Id_CuentaContabAper");
    const TColumnaVisible apertura { ap, false, QStringLiteral("Cta.Apertura") };
    switch (tipo) {
    case 1:
    case 20:
    case 21:
        return { { c1, false, QStringLiteral("Cuenta") }, { c1, true, QStringLiteral("Desc.Cuenta") } };
    case 2:
    case 3:
        return { { c1, false, QStringLiteral("Cta.Compras") },
            { c1, true, QStringLiteral("Desc.Cta por Pagos") }, { c2, false, QStringLiteral("Cta.Ventas") },
            { c2, true, QStringLiteral("Desc.Cta por Cobros") } };
    case 4:
    case 30:
    case 31:
    case 32:
    case 40:
    case 41:
    case 43:
        return { { c1, false, QStringLiteral("Cuenta") }, { c1, true, QStringLiteral("Desc.Cuenta") },
            apertura };
    case 22:
    case 44:
    case 45:
        return { { c1, false, QStringLiteral("Cta.Compras") },
            { c1, true, QStringLiteral("Desc.Cta para Compras") },
            { c2, false, QStringLiteral("Cta.Ventas") }, { c2, true, QStringLiteral("Desc.Cta para Ventas") },
            apertura };
    case 42:
        return { { c1, false, QStringLiteral("Cuenta") }, { c1, true, QStringLiteral("Desc.Cuenta") },
            { c2, false, QStringLiteral("Cuenta Rechazos") },
            { c2, true, QStringLiteral("Desc.Cta para Rechazos") }, apertura };
    default:
        return {};
    }
}

// An account-code cell carries a small button that picks that column's account for its row.
class TDelegadoBotonCuenta : public QStyledItemDelegate {
public:
    TDelegadoBotonCuenta(QSqlQueryModel* m, std::function<void(const QModelIndex&)> alPulsar, QObject* padre)
        : QStyledItemDelegate(padre)
        , m_m(m)
        , m_alPulsar(std::move(alPulsar))
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::paint(p, o, i);
        if (!conBoton(i))
            return;
        QStyleOptionButton b;
        b.rect = boton(o.rect);
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, p);
    }

    bool editorEvent(
        QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& i) override
    {
        if (e->type() == QEvent::MouseButtonRelease && conBoton(i)
            && boton(o.rect).contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            m_alPulsar(i);
            return true;
        }
        return QStyledItemDelegate::editorEvent(e, m, o, i);
    }

private:
    bool conBoton(const QModelIndex& i) const
    {
        return m_m->record().fieldName(i.column()).startsWith(QLatin1String("Codigo_"));
    }
    static QRect boton(const QRect& celda)
    {
        return QRect(celda.right() - 19, celda.top() + 1, 19, celda.height() - 2);
    }

    QSqlQueryModel* m_m;
    std::function<void(const QModelIndex&)> m_alPulsar;
};

class TFrmContabDlgTipoCta : public QDialog {
public:
    explicit TFrmContabDlgTipoCta(const QString& titulo)
        : QDialog(PropietarioDialogo(), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("FrmContabDlgTipoCta"));
        setWindowTitle(titulo);
        auto* l = new QHBoxLayout(this);
        const auto boton = [this, l](const QString& texto, int resultado, const QString& nombre) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(nombre);
            b->setMinimumSize(150, 60);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
            l->addWidget(b);
        };
        boton(QStringLiteral("Cta. Apertura"), mrCtaApertura, QStringLiteral("BtnApertura"));
        boton(QStringLiteral("Cta. para la Compra"), mrCtaCompra, QStringLiteral("BtnCompra"));
        boton(QStringLiteral("Cta. para la Venta"), mrCtaVenta, QStringLiteral("BtnVenta"));
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            done(mrCancel);
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

class TFrmContabAsignaImputaciones : public QDialog {
public:
    TFrmContabAsignaImputaciones()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabAsignaImputaciones"));
        setWindowTitle(QStringLiteral("Editor de Imputaciones y Relaciónes Contables"));
        resize(1200, 600);
        m_q = new QSqlQueryModel(this);
        auto* raiz = new QVBoxLayout(this);
        auto* split = new QSplitter(this);
        raiz->addWidget(split, 1);

        m_arbol = new QTreeWidget(split);
        m_arbol->setObjectName(QStringLiteral("TreeImps"));
        m_arbol->setHeaderLabel(QStringLiteral("Grupo / Tipos de Imputaciones Contables"));
        m_arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_arbol->setDragDropMode(QAbstractItemView::InternalMove);
        m_arbol->setDefaultDropAction(Qt::MoveAction);
        split->addWidget(m_arbol);

        m_caja = new QGroupBox(split);
        m_caja->setObjectName(QStringLiteral("GbImputaciones"));
        auto* lc = new QHBoxLayout(m_caja);
        auto* lateral = new QVBoxLayout;
        m_relacionar = new QToolButton(m_caja);
        m_relacionar->setObjectName(QStringLiteral("BtnRelacionar"));
        m_relacionar->setArrowType(Qt::RightArrow);
        m_relacionar->setToolTip(QStringLiteral("Estaablecer relacion con una cuenta"));
        m_quitar = new QToolButton(m_caja);
        m_quitar->setObjectName(QStringLiteral("BtnQuitarRelacion"));
        m_quitar->setArrowType(Qt::LeftArrow);
        lateral->addWidget(m_relacionar);
        lateral->addWidget(m_quitar);
        lateral->addStretch();
        lc->addLayout(lateral);
        auto* derecha = new QVBoxLayout;
        m_grilla = new QTableView(m_caja);
        m_grilla->setObjectName(QStringLiteral("DBGImps"));
        m_grilla->setModel(m_q);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->setDefaultSectionSize(22);
        m_grilla->verticalHeader()->hide();
        m_grilla->setItemDelegate(new TDelegadoBotonCuenta(
            m_q,
            [this](const QModelIndex& i) {
                m_grilla->setCurrentIndex(i);
                botonCelda(i);
            },
            m_grilla));
        derecha->addWidget(m_grilla, 1);
        auto* abajo = new QHBoxLayout;
        m_todos = new QCheckBox(QStringLiteral("Seleccionar todos"), m_caja);
        m_todos->setObjectName(QStringLiteral("ChkTodos"));
        m_agregar = new QPushButton(QStringLiteral("&Agregar Imputación"), m_caja);
        m_agregar->setObjectName(QStringLiteral("BtnAgregar"));
        m_eliminar = new QPushButton(QStringLiteral("&Eliminar Imputación"), m_caja);
        m_eliminar->setObjectName(QStringLiteral("BtnEliminar"));
        abajo->addWidget(m_todos);
        abajo->addStretch();
        abajo->addWidget(m_agregar);
        abajo->addWidget(m_eliminar);
        derecha->addLayout(abajo);
        lc->addLayout(derecha, 1);
        split->addWidget(m_caja);
        split->setStretchFactor(1, 1);
        split->setSizes({ 285, 915 });

        auto* pie = new QHBoxLayout;
        pie->addStretch();
        auto* salir = new QPushButton(QStringLiteral("Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        salir->setAutoDefault(false);
        pie->addWidget(salir);
        raiz->addLayout(pie);

        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(
            m_arbol, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) { elegirNodo(it); });
        connect(m_todos, &QCheckBox::clicked, this, [this](bool si) {
            if (si)
                m_grilla->selectAll();
            else
                m_grilla->clearSelection();
            m_grilla->setFocus();
        });
        connect(m_agregar, &QPushButton::clicked, this, [this] { agregar(); });
        connect(m_eliminar, &QPushButton::clicked, this, [this] { eliminar(); });
        connect(m_relacionar, &QToolButton::clicked, this, [this] { relacionar(); });
        connect(m_quitar, &QToolButton::clicked, this, [this] { quitarRelacion(); });
        connect(m_grilla, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { botonCelda(i); });
        actualizarBotones();
    }

    void armarArbol()
    {
        m_arbol->clear();
        const QList<TGrupoImputacionArbol> grupos = GruposTiposImputacion();
        for (const TGrupoImputacionArbol& g : grupos) {
            auto* raiz = new QTreeWidgetItem(m_arbol, { g.descripcion });
            raiz->setFlags(raiz->flags() | Qt::ItemIsDropEnabled);
            for (const TTipoImputacionArbol& t : g.tipos) {
                auto* hijo = new QTreeWidgetItem(raiz, { t.descripcion });
                hijo->setData(0, Qt::UserRole, t.idTipo);
            }
        }
        m_arbol->setSortingEnabled(true);
        m_arbol->sortByColumn(0, Qt::AscendingOrder);
        m_arbol->header()->setSortIndicatorShown(false);
        m_arbol->expandAll();
        m_caja->setTitle(QString());
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_grilla->hasFocus()) {
            botonCelda(m_grilla->currentIndex());
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void elegirNodo(QTreeWidgetItem* it)
    {
        if (!it || !it->parent())
            return;
        const int tipo = it->data(0, Qt::UserRole).toInt();
        if (tipo == 0)
            return;
        m_tipo = tipo;
        m_caja->setTitle(QStringLiteral("Imputaciones relacionadas a ") + it->text(0));
        refrescar();
    }

    int columna(const QString& nombre) const { return m_q->record().indexOf(nombre); }

    void refrescar()
    {
        const int fila = m_grilla->currentIndex().row();
        AbrirImputacionesTipo(m_q, m_tipo);
        for (int c = 0; c < m_q->columnCount(); ++c)
            m_grilla->setColumnHidden(c, true);
        const auto mostrar = [this](const QString& nombre, const QString& titulo, int ancho) {
            const int c = columna(nombre);
            if (c < 0)
                return;
            m_grilla->setColumnHidden(c, false);
            m_q->setHeaderData(c, Qt::Horizontal, titulo);
            m_grilla->setColumnWidth(c, ancho);
        };
        mostrar(QStringLiteral("Codigo"), QStringLiteral("Código"), 90);
        mostrar(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 240);
        const QList<TColumnaVisible> cols = columnasTipo(m_tipo);
        for (const TColumnaVisible& v : cols)
            mostrar((v.descripcion ? QStringLiteral("Desc_") : QStringLiteral("Codigo_")) + v.columna,
                v.titulo, v.descripcion ? 145 : 100);
        // The shown columns in the order of their captions: the rule, then its accounts.
        QHeaderView* h = m_grilla->horizontalHeader();
        int destino = 0;
        const auto mover = [&](const QString& nombre) {
            const int c = columna(nombre);
            if (c >= 0)
                h->moveSection(h->visualIndex(c), destino++);
        };
        mover(QStringLiteral("Codigo"));
        mover(QStringLiteral("Descripcion"));
        for (const TColumnaVisible& v : cols)
            mover((v.descripcion ? QStringLiteral("Desc_") : QStringLiteral("Codigo_")) + v.columna);
        if (m_q->rowCount() > 0)
            m_grilla->selectRow(qBound(0, fila, m_q->rowCount() - 1));
        m_todos->setChecked(false);
        actualizarBotones();
    }

    void actualizarBotones()
    {
        const bool hayTipo = m_tipo != 0;
        const bool filas = m_q->rowCount() > 0;
        // Only these types have objects to add from a list (or the cash rule).
        static const QList<int> conAgregar { 20, 21, 22, 30, 31, 32 };
        m_agregar->setEnabled(hayTipo && conAgregar.contains(m_tipo));
        m_eliminar->setEnabled(filas);
        m_relacionar->setEnabled(filas);
        m_quitar->setEnabled(filas);
        m_todos->setEnabled(filas);
    }

    QVariant valorActual(const QString& nombre) const
    {
        const int f = m_grilla->currentIndex().row();
        if (f < 0)
            return {};
        return m_q->record(f).value(nombre);
    }

    QList<qint64> idsElegidos() const
    {
        QList<qint64> ids;
        const QModelIndexList filas = m_grilla->selectionModel()->selectedRows();
        for (const QModelIndex& i : filas)
            ids << m_q->record(i.row()).value(QStringLiteral("Id_ImputacionContab")).toLongLong();
        return ids;
    }

    void agregar()
    {
        QString lista;
        const int grupo = m_tipo == 22 || m_tipo == 20 || m_tipo == 21 ? 2 : 3;
        switch (m_tipo) {
        case 20:
        case 21:
        case 31:
        case 32: {
            const char clase = m_tipo == 31 ? 'B' : m_tipo == 32 ? 'J' : '*';
            if (AbrirEmpresasMuestraMultiSel(
                    QString(), EmpOrdXNombre, true, lista, SetOfClasesEmpresas { clase })
                    != mrOk
                || lista.isEmpty())
                return;
            AgregarImputacionesEmpresas(grupo, m_tipo, lista);
            break;
        }
        case 22: {
            QString rubros;
            QString rango;
            if (AbrirRubrosDeArticulos(rubros, rango) != mrOk)
                return;
            if (AbrirArticulosMuestraMultiSel(
                    ArtOrdXDescripcion, 2, rubros, TSOBTiposArticulos {}, true, true, false, lista)
                    != mrOk
                || lista.isEmpty())
                return;
            AgregarImputacionesArticulos(2, 22, lista);
            break;
        }
        case 30:
            InsertaImputacionContab(3, 30, 0, QStringLiteral("CAJ"), QStringLiteral("CAJAS"), 1, 0);
            break;
        default:
            return;
        }
        refrescar();
    }

    void eliminar()
    {
        if (valorActual(QStringLiteral("Id_Objeto")).toLongLong() == 0)
            return;
        const QList<qint64> ids = idsElegidos();
        if (ids.isEmpty())
            return;
        const QString desc
            = ids.size() > 1 ? QString() : valorActual(QStringLiteral("Descripcion")).toString();
        if (!ConfirmaSiNo(
                QStringLiteral("Seguro de eliminar la/s Imputación/es ") + desc + QStringLiteral(" ?")))
            return;
        EliminarImputaciones(ids);
        refrescar();
    }

    // Picks an account for the rules: opened on the row's account in that column, or on the last
    // one picked.
    bool elegirCuenta(const QString& columna, int& cuenta)
    {
        cuenta = valorActual(columna).toInt();
        if (cuenta == 0)
            cuenta = m_ultimaCuenta;
        return ElegirCuentaContable(QStringLiteral("Seleccione una Cuenta para ")
                       + valorActual(QStringLiteral("Descripcion")).toString(),
                   cuenta, true)
            == mrOk
            && cuenta != 0;
    }

    static QString columnaDeTipoCta(int r)
    {
        switch (r) {
        case mrCtaApertura:
            return QStringLiteral("Id_CuentaContabAper");
        case mrCtaVenta:
            return QStringLiteral("Id_CuentaContab2");
        case mrCtaCompra:
            return QStringLiteral("Id_CuentaContab1");
        default:
            return {};
        }
    }

    void relacionar()
    {
        QString col = QStringLiteral("Id_CuentaContab1");
        if (m_tipo == 2 || m_tipo == 22) {
            col = columnaDeTipoCta(AbrirContabDlgTipoCta(QStringLiteral("Saleccione un tipo de cuenta")));
            if (col.isEmpty())
                return;
        }
        int cuenta = 0;
        if (!elegirCuenta(col, cuenta))
            return;
        const QList<qint64> ids = idsElegidos();
        if (ids.isEmpty())
            return;
        FijarCuentaImputaciones(ids, col, cuenta);
        refrescar();
        m_ultimaCuenta = valorActual(col).toInt();
    }

    void quitarRelacion()
    {
        const QList<qint64> ids = idsElegidos();
        if (ids.isEmpty())
            return;
        QString col = QStringLiteral("Id_CuentaContab1");
        if (m_tipo == 22) {
            col = columnaDeTipoCta(AbrirContabDlgTipoCta(
                QStringLiteral("Saleccione un tipo de cuenta para los conceptos a Eliminar")));
            if (col.isEmpty())
                return;
        }
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar la relacion ?")))
            return;
        FijarCuentaImputaciones(ids, col, 0);
        refrescar();
        m_ultimaCuenta = valorActual(col).toInt();
    }

    // An account cell: its column's account for the current row only.
    void botonCelda(const QModelIndex& i)
    {
        if (!i.isValid())
            return;
        const QString nombre = m_q->record().fieldName(i.column());
        QString col;
        for (const QString& c : ColumnasCuentaImputacion())
            if (nombre == QStringLiteral("Codigo_") + c || nombre == QStringLiteral("Desc_") + c)
                col = c;
        if (col.isEmpty())
            return;
        int cuenta = 0;
        if (!elegirCuenta(col, cuenta))
            return;
        FijarCuentaImputaciones(
            { valorActual(QStringLiteral("Id_ImputacionContab")).toLongLong() }, col, cuenta);
        refrescar();
        m_ultimaCuenta = cuenta;
    }

    QSqlQueryModel* m_q;
    QTreeWidget* m_arbol;
    QGroupBox* m_caja;
    QTableView* m_grilla;
    QCheckBox* m_todos;
    QPushButton *m_agregar, *m_eliminar;
    QToolButton *m_relacionar, *m_quitar;
    int m_tipo = 0;
    // LstIdCtaSel: the last account picked, offered first by the next pick.
    int m_ultimaCuenta = 0;
};

} // namespace

int AbrirContabDlgTipoCta(const QString& Titulo)
{
    TFrmContabDlgTipoCta d(Titulo);
    const int r = d.exec();
    return r == QDialog::Rejected ? int(mrCancel) : r;
}

void AbrirContabAsignaImputaciones()
{
    GuardaEnterComoTab enterComoTab(true);
    auto* f = new TFrmContabAsignaImputaciones;
    CargarImputacionesPorDefecto();
    f->armarArbol();
    CentrarEnVentanaPrincipal(f);
    EjecutarYLiberar(f, [](int) {});
}
