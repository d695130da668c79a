#include "ListaDePreciosFormatos.h"

#include "DlgComun.h"
#include "ListasDePrecioRpt.h"
#include "ListasDePreciosDatos.h"
#include "ListasPrecios.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmListaDePreciosFormatos : public QDialog {
public:
    TFrmListaDePreciosFormatos(bool muestraEdicion, TArticulosOrdenadosX orden, quint8 tipo, int idComprobante)
        : QDialog(PropietarioDialogo())
        , m_orden(orden)
        , m_tipo(tipo)
        , m_idComprobante(idComprobante)
        , m_modelo(new QSqlQueryModel(this))
        , m_grilla(new QTableView(this))
        , m_vacia(new QLabel(QStringLiteral("Sin Listas a Mostrar"), this))
        , m_nuevo(new QPushButton(QStringLiteral("&Nuevo"), this))
        , m_edita(new QPushButton(QStringLiteral("&Edita"), this))
        , m_elimina(new QPushButton(QStringLiteral("&Elimina"), this))
        , m_imprimir(new QPushButton(QStringLiteral("&Imprimir [F7]"), this))
        , m_salir(new QPushButton(QStringLiteral("Salir"), this))
    {
        setObjectName(QStringLiteral("FrmListaDePreciosFormatos"));
        setWindowTitle(QStringLiteral("Formatos Listas De Precios"));
        m_grilla->setObjectName(QStringLiteral("GrdListas"));
        m_grilla->setModel(m_modelo);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->verticalHeader()->hide();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_vacia->setObjectName(QStringLiteral("LblSinListas"));
        m_vacia->setAlignment(Qt::AlignCenter);
        m_nuevo->setObjectName(QStringLiteral("BtnNuevo"));
        m_edita->setObjectName(QStringLiteral("BtnEdita"));
        m_elimina->setObjectName(QStringLiteral("BtnElimina"));
        m_imprimir->setObjectName(QStringLiteral("BtnImprimir"));
        m_salir->setObjectName(QStringLiteral("BtnSalir"));
        for (QPushButton* b : { m_nuevo, m_edita, m_elimina, m_imprimir, m_salir })
            b->setAutoDefault(false);
        for (QPushButton* b : { m_nuevo, m_edita, m_elimina })
            b->setVisible(muestraEdicion);

        auto* centro = new QHBoxLayout;
        auto* grilla = new QVBoxLayout;
        grilla->addWidget(m_grilla, 1);
        grilla->addWidget(m_vacia);
        centro->addLayout(grilla, 1);
        auto* panel = new QVBoxLayout;
        panel->addWidget(m_nuevo);
        panel->addWidget(m_edita);
        panel->addWidget(m_elimina);
        panel->addStretch(1);
        centro->addLayout(panel);
        auto* botones = new QHBoxLayout;
        botones->addWidget(m_imprimir);
        botones->addStretch(1);
        botones->addWidget(m_salir);
        auto* principal = new QVBoxLayout(this);
        principal->addLayout(centro, 1);
        principal->addLayout(botones);

        connect(m_nuevo, &QPushButton::clicked, this, [this] { nuevo(); });
        connect(m_edita, &QPushButton::clicked, this, [this] { editar(); });
        connect(m_elimina, &QPushButton::clicked, this, [this] { eliminar(); });
        connect(m_imprimir, &QPushButton::clicked, this, [this] { imprimir(); });
        connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);
        cargar(0);
        resize(560, 420);
        m_grilla->setFocus();
    }

    int idActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        return i.isValid() ? m_modelo->record(i.row()).value(QStringLiteral("Id_ListaPrecio")).toInt() : 0;
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        switch (evento->key()) {
        case Qt::Key_F2:
            accept();
            return;
        case Qt::Key_F7:
            imprimir();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            reject();
            return;
        default:
            QDialog::keyPressEvent(evento);
        }
    }

private:
    void cargar(int idUbicar)
    {
        AbrirListasPrecios(m_modelo, m_tipo);
        const QSqlRecord r = m_modelo->record();
        for (int c = 0; c < r.count(); ++c)
            m_grilla->setColumnHidden(c, r.fieldName(c) != QStringLiteral("Titulo") && r.fieldName(c) != QStringLiteral("FechaUltImp"));
        const int titulo = r.indexOf(QStringLiteral("Titulo"));
        const int fecha = r.indexOf(QStringLiteral("FechaUltImp"));
        m_modelo->setHeaderData(titulo, Qt::Horizontal, QStringLiteral("Descripción Lista"));
        m_modelo->setHeaderData(fecha, Qt::Horizontal, QStringLiteral("Ultima Impresión"));
        if (titulo >= 0 && fecha >= 0 && fecha < titulo)
            m_grilla->horizontalHeader()->moveSection(m_grilla->horizontalHeader()->visualIndex(titulo),
                m_grilla->horizontalHeader()->visualIndex(fecha));
        m_grilla->setColumnWidth(titulo, 340);
        int fila = 0;
        for (int i = 0; i < m_modelo->rowCount(); ++i)
            if (m_modelo->record(i).value(QStringLiteral("Id_ListaPrecio")).toInt() == idUbicar)
                fila = i;
        if (m_modelo->rowCount() > 0)
            m_grilla->setCurrentIndex(m_modelo->index(fila, titulo));
        const bool hay = m_modelo->rowCount() > 0;
        m_vacia->setVisible(!hay);
        m_edita->setEnabled(hay);
        m_elimina->setEnabled(hay);
        m_imprimir->setEnabled(hay);
    }

    void nuevo()
    {
        int id = 0;
        AbrirListasDePreciosDatos(true, id);
        cargar(id);
    }

    void editar()
    {
        int id = idActual();
        if (id == 0)
            return;
        AbrirListasDePreciosDatos(false, id);
        cargar(id);
    }

    void eliminar()
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return;
        const QSqlRecord r = m_modelo->record(i.row());
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar Lista de precio : ") + r.value(QStringLiteral("Titulo")).toString()))
            return;
        EliminarListaPrecio(r.value(QStringLiteral("Id_ListaPrecio")).toInt());
        cargar(0);
    }

    void imprimir()
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid() || !m_imprimir->isEnabled())
            return;
        const QSqlRecord r = m_modelo->record(i.row());
        const int id = r.value(QStringLiteral("Id_ListaPrecio")).toInt();
        m_imprimir->setEnabled(false);
        switch (r.value(QStringLiteral("TipoLista")).toInt()) {
        case kListaStandard:
            ImprimirListaDePrecios(id, m_orden);
            break;
        case kListaEtiquetas:
            ImprimirEtiquetasListaDePrecios(id, m_orden, m_idComprobante);
            break;
        default:
            break;
        }
        cargar(id);
    }

    TArticulosOrdenadosX m_orden;
    quint8 m_tipo;
    int m_idComprobante;
    QSqlQueryModel* m_modelo;
    QTableView* m_grilla;
    QLabel* m_vacia;
    QPushButton* m_nuevo;
    QPushButton* m_edita;
    QPushButton* m_elimina;
    QPushButton* m_imprimir;
    QPushButton* m_salir;
};

} // namespace

int AbrirListaDePreciosFormatos(bool muestraEdicion, TArticulosOrdenadosX orden, quint8 tipoLista,
    int idComprobanteEtiquetas, int& idListaPrecio)
{
    auto* ventana = new TFrmListaDePreciosFormatos(muestraEdicion, orden, tipoLista, idComprobanteEtiquetas);
    CentrarEnVentanaPrincipal(ventana);
    return EjecutarYLiberar(ventana, [&](int) { idListaPrecio = ventana->idActual(); });
}
