#include "FrmContabAsientosAuto.h"

#include "ContabAsientos.h"
#include "ContabAsientosAutoPeriodo.h"
#include "ContabAsignaImputaciones.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "FechaDesdeHasta.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The controls of a page that has a builder.
struct TControlesPagina {
    QRadioButton* agrupado = nullptr;
    QRadioButton* detallado = nullptr;
    QCheckBox* noProcesados = nullptr;
    QDateEdit* desde = nullptr;
    QDateEdit* hasta = nullptr;
    QDateEdit* fecha = nullptr;
    QLineEdit* concepto = nullptr;
};

QDateEdit* campoFecha(QWidget* padre, const QString& nombre)
{
    auto* f = new QDateEdit(padre);
    f->setObjectName(nombre);
    f->setCalendarPopup(true);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return f;
}

class TFrmContabAsientosAuto : public QDialog {
public:
    TFrmContabAsientosAuto()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabAsientosAuto"));
        setWindowTitle(QStringLiteral("Generación de Asientos Contable Automática"));
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        auto* raiz = new QVBoxLayout(this);
        auto* cuerpo = new QHBoxLayout;
        raiz->addLayout(cuerpo, 1);

        auto* grupos = new QGroupBox(QStringLiteral("Generar Asientos de.."), this);
        auto* vg = new QVBoxLayout(grupos);
        m_arbol = new QTreeWidget(grupos);
        m_arbol->setObjectName(QStringLiteral("dxTreeVwGrps"));
        m_arbol->setHeaderHidden(true);
        m_arbol->setRootIsDecorated(false);
        m_arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_arbol->setMinimumWidth(290);
        // Nine nodes: the last page has none.
        for (int i = 0; i < kPaginasAsientosAuto - 1; ++i) {
            auto* n = new QTreeWidgetItem(m_arbol, { TituloPaginaAsientosAuto(i) });
            n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            n->setCheckState(0, Qt::Unchecked);
        }
        vg->addWidget(m_arbol, 1);
        auto* configurar = new QPushButton(QStringLiteral("Configurar Imputaciones"), grupos);
        configurar->setObjectName(QStringLiteral("JvXPBtnAddDir"));
        configurar->setToolTip(
            QStringLiteral("Configura Imputaciones y las relaciones con los objetos del modulo Gestión"));
        configurar->setAutoDefault(false);
        vg->addWidget(configurar);
        cuerpo->addWidget(grupos);

        auto* centro = new QVBoxLayout;
        m_paginas = new QTabWidget(this);
        m_paginas->setObjectName(QStringLiteral("cxPgCtrlAuto"));
        for (int i = 0; i < kPaginasAsientosAuto; ++i)
            m_paginas->addTab(crearPagina(i), TituloPaginaAsientosAuto(i));
        for (int i = 0; i < kPaginasAsientosAuto; ++i)
            m_paginas->setTabVisible(i, false);
        centro->addWidget(m_paginas, 1);
        m_generar = new QPushButton(QStringLiteral("Generar Asientos Automaticos"), this);
        m_generar->setObjectName(QStringLiteral("JvXPBtnGen"));
        m_generar->setAutoDefault(false);
        centro->addWidget(m_generar);
        cuerpo->addLayout(centro, 1);

        auto* derecha = new QVBoxLayout;
        auto* salir = new QPushButton(QStringLiteral("Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        salir->setAutoDefault(false);
        derecha->addWidget(salir);
        derecha->addStretch(1);
        auto* ctaCte = new QPushButton(QStringLiteral("&Cta.Cte (F8)"), this);
        ctaCte->setObjectName(QStringLiteral("BtnCtaCte"));
        ctaCte->setAutoDefault(false);
        derecha->addWidget(ctaCte);
        m_debug = new QCheckBox(QStringLiteral("Debug"), this);
        m_debug->setObjectName(QStringLiteral("ChkDebug"));
        derecha->addWidget(m_debug);
        cuerpo->addLayout(derecha);

        auto* estado = new QStatusBar(this);
        estado->setSizeGripEnabled(false);
        estado->addWidget(new QLabel(this), 1);
        estado->addWidget(new QLabel(this), 1);
        raiz->addWidget(estado);

        connect(m_arbol, &QTreeWidget::itemClicked, this, &TFrmContabAsientosAuto::dxTreeVwGrpsClick);
        connect(configurar, &QPushButton::clicked, this, [] { AbrirContabAsignaImputaciones(); });
        connect(m_generar, &QPushButton::clicked, this, &TFrmContabAsientosAuto::JvXPBtnGenClick);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        ponerValoresIniciales();
        resize(980, 470);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QWidget* crearPagina(int pagina)
    {
        auto* p = new QWidget(this);
        p->setObjectName(QStringLiteral("Pagina%1").arg(pagina));
        auto* v = new QVBoxLayout(p);
        if (!PaginaConConstructor(pagina)) {
            v->addWidget(new QLabel(QStringLiteral("A Desarrollar..."), p));
            v->addStretch(1);
            return p;
        }
        TControlesPagina& c = m_controles[pagina];
        auto* fila = new QHBoxLayout;
        auto* metodo = new QGroupBox(QStringLiteral("Metodo de Generación"), p);
        auto* vm = new QVBoxLayout(metodo);
        c.agrupado = new QRadioButton(QStringLiteral("Agrupado"), metodo);
        c.agrupado->setObjectName(QStringLiteral("RdoAgrupado"));
        c.detallado = new QRadioButton(QStringLiteral("Detallado"), metodo);
        c.detallado->setObjectName(QStringLiteral("RdoDetallado"));
        c.agrupado->setChecked(true);
        vm->addWidget(c.agrupado);
        vm->addWidget(c.detallado);
        fila->addWidget(metodo);
        auto* procesar = new QGroupBox(QStringLiteral("Procesar Asientos"), p);
        auto* vp = new QVBoxLayout(procesar);
        c.noProcesados = new QCheckBox(QStringLiteral("No Procesados"), procesar);
        c.noProcesados->setObjectName(QStringLiteral("ChkNoProcesados"));
        c.noProcesados->setChecked(true);
        auto* procesados = new QCheckBox(QStringLiteral("Procesados"), procesar);
        procesados->setObjectName(QStringLiteral("ChkProcesados"));
        vp->addWidget(c.noProcesados);
        vp->addWidget(procesados);
        fila->addWidget(procesar);
        v->addLayout(fila);

        auto* periodo = new QGroupBox(QStringLiteral("Período"), p);
        auto* hp = new QHBoxLayout(periodo);
        hp->addWidget(new QLabel(QStringLiteral("Fecha desde : "), periodo));
        c.desde = campoFecha(periodo, QStringLiteral("EdtDesde"));
        hp->addWidget(c.desde);
        hp->addWidget(new QLabel(QStringLiteral(" Hasta : "), periodo));
        c.hasta = campoFecha(periodo, QStringLiteral("EdtHasta"));
        hp->addWidget(c.hasta);
        auto* fechas = new QToolButton(periodo);
        fechas->setObjectName(QStringLiteral("BtnFechas"));
        fechas->setText(QStringLiteral("..."));
        hp->addWidget(fechas);
        hp->addStretch(1);
        v->addWidget(periodo);

        auto* propiedades = new QGroupBox(QStringLiteral("Propiedades de los Asiento/s"), p);
        auto* fp = new QFormLayout(propiedades);
        c.fecha = campoFecha(propiedades, QStringLiteral("EdtFechaAsiento"));
        fp->addRow(QStringLiteral("Fecha :"), c.fecha);
        c.concepto = new QLineEdit(propiedades);
        c.concepto->setObjectName(QStringLiteral("EdtConcepto"));
        c.concepto->setMaxLength(120);
        fp->addRow(QStringLiteral("Concepto :"), c.concepto);
        v->addWidget(propiedades);
        v->addStretch(1);

        connect(fechas, &QToolButton::clicked, this, [this, pagina] { BtnFechasComprasClick(pagina); });
        return p;
    }

    void ponerValoresIniciales()
    {
        const QDate hoy = QDate::currentDate();
        const QDate servidor = GetFechaHoraServidor().date();
        const QDate primero(servidor.year(), servidor.month(), 1);
        const QDate ultimo = primero.addMonths(1).addDays(-1);
        for (auto it = m_controles.begin(); it != m_controles.end(); ++it) {
            it->desde->setDate(primero);
            it->hasta->setDate(ultimo);
            it->fecha->setDate(hoy);
            it->concepto->setText(ConceptoPaginaAsientosAuto(it.key()));
        }
    }

    void dxTreeVwGrpsClick(QTreeWidgetItem* nodo)
    {
        const int i = m_arbol->indexOfTopLevelItem(nodo);
        if (i < 0)
            return;
        const bool marcado = nodo->checkState(0) != Qt::Checked;
        nodo->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
        m_paginas->setTabVisible(i, marcado);
        m_paginas->setCurrentIndex(i);
    }

    void BtnFechasComprasClick(int pagina)
    {
        static const QStringList titulos { QStringLiteral("Compras entre Fechas"),
            QStringLiteral("Ventas entre Fechas"), QStringLiteral("Pagos entre Fechas"),
            QStringLiteral("Cobros entre Fechas"), QString(),
            QStringLiteral("Movimientos de Fondos entre Fechas") };
        TControlesPagina& c = m_controles[pagina];
        QDate desde = c.desde->date();
        QDate hasta = c.hasta->date();
        if (AbrirFechaDesdeHasta(titulos.value(pagina), desde, hasta) != mrOk)
            return;
        c.desde->setDate(desde);
        c.hasta->setDate(hasta);
    }

    void JvXPBtnGenClick()
    {
        const int pagina = m_paginas->currentIndex();
        // Nothing is active while every page is hidden.
        if (pagina < 0 || !m_paginas->isTabVisible(pagina))
            return;
        TParamAsientosAuto p;
        p.pagina = pagina;
        p.debug = m_debug->isChecked();
        if (m_controles.contains(pagina)) {
            const TControlesPagina& c = m_controles[pagina];
            p.agrupado = c.agrupado->isChecked();
            p.noProcesados = c.noProcesados->isChecked();
            p.desde = c.desde->date();
            p.hasta = c.hasta->date();
            p.fecha = c.fecha->date();
            p.concepto = c.concepto->text();
        }
        TAsientoConDetalle asiento;
        QString ids;
        if (!GenerarAsientosAuto(p, asiento, ids))
            return;
        int idAsiento = 0;
        RevisarAsientoContable(asiento, ids, idAsiento, !p.noProcesados);
    }

    QTreeWidget* m_arbol;
    QTabWidget* m_paginas;
    QPushButton* m_generar;
    QCheckBox* m_debug;
    QMap<int, TControlesPagina> m_controles;
};

} // namespace

int AbrirContabAsientosAuto()
{
    const GuardaEnterComoTab enterComoTab(true);
    return EjecutarYLiberar(new TFrmContabAsientosAuto, [](int) {});
}
