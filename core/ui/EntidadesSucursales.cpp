#include "EntidadesSucursales.h"

#include "DlgComun.h"
#include "Entidades.h"
#include "IniciarSistema.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace GanchosEntidadesSucursales {
std::function<int(qint64& idEntidad)> abrirEntidadesABM;
} // namespace GanchosEntidadesSucursales

namespace {

QTableWidget* nuevaTabla(const QString& nombre, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, titulos.size());
    t->setObjectName(nombre);
    t->setHorizontalHeaderLabels(titulos);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QTableWidgetItem* celda(const QString& texto, const QVariant& id = {})
{
    auto* item = new QTableWidgetItem(texto);
    if (id.isValid())
        item->setData(Qt::UserRole, id);
    return item;
}

class TFrmEntidadesSucursales final : public DialogoBase {
public:
    // filtrarUsuario: the session user's rights limit companies and branches.
    TFrmEntidadesSucursales(
        const QList<TREntidadSeleccion>& entidades, bool mostrarEntidades, bool filtrarUsuario)
        : DialogoBase(PropietarioDialogo(), false, QStringLiteral("&Comenzar [F2]"))
        , m_entidades(entidades)
        , m_filtrarUsuario(filtrarUsuario)
    {
        setObjectName(QStringLiteral("FrmEntidadesSucursales"));
        setWindowTitle(QStringLiteral("Seleccione la Entidad y Sucursal a operar"));
        botonCancelar()->setText(QStringLiteral("Salir"));

        auto* cabecera = new QHBoxLayout;
        m_logo = new QLabel;
        m_logo->setObjectName(QStringLiteral("ImgLogo"));
        m_logo->setFixedSize(120, 80);
        m_logo->setAlignment(Qt::AlignCenter);
        auto* textos = new QVBoxLayout;
        auto* producto = new QLabel(TituloAplicacion);
        QFont f = producto->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.4);
        producto->setFont(f);
        m_titulo = new QLabel;
        m_titulo->setObjectName(QStringLiteral("LblEntidad"));
        textos->addWidget(producto);
        textos->addWidget(m_titulo);
        const QString dominio = QCoreApplication::organizationDomain();
        if (!dominio.isEmpty()) {
            auto* enlace
                = new QLabel(QStringLiteral("<a href=\"https://%1\">%1</a>").arg(dominio.toHtmlEscaped()));
            enlace->setOpenExternalLinks(true);
            textos->addWidget(enlace);
        }
        cabecera->addWidget(m_logo);
        cabecera->addLayout(textos, 1);
        m_cuerpo->addLayout(cabecera);

        m_tblEntidades = nuevaTabla(
            QStringLiteral("TblEntidades"), { QStringLiteral("Entidades"), QStringLiteral("CUIT") });
        m_tblSucursales = nuevaTabla(
            QStringLiteral("TblSucursales"), { QStringLiteral("Sucursal"), QStringLiteral("Domicilio") });
        m_tblEntidades->setRowCount(int(m_entidades.size()));
        for (int i = 0; i < m_entidades.size(); ++i) {
            m_tblEntidades->setItem(i, 0, celda(m_entidades[i].RazonSocial, m_entidades[i].IdEntidad));
            m_tblEntidades->setItem(i, 1, celda(m_entidades[i].NroCUIT));
        }
        m_tblEntidades->setColumnWidth(0, 300);
        m_tblSucursales->setColumnWidth(0, 220);
        m_tblEntidades->setVisible(mostrarEntidades);
        m_cuerpo->addWidget(m_tblEntidades);
        m_cuerpo->addWidget(m_tblSucursales);
        m_cuerpo->addLayout(m_filaBotones);
        resize(620, mostrarEntidades ? 480 : 320);

        connect(m_tblEntidades, &QTableWidget::currentCellChanged, this,
            [this](int fila, int, int filaAnterior, int) {
                if (fila != filaAnterior)
                    listarSucursales();
            });
        connect(
            m_tblSucursales, &QTableWidget::cellDoubleClicked, this, [this](int, int) { intentarAceptar(); });
        if (!m_entidades.isEmpty())
            m_tblEntidades->setCurrentCell(0, 0);
        listarSucursales();
    }

    void ubicar(qint64 idEntidad, int idSucursal)
    {
        for (int i = 0; i < m_tblEntidades->rowCount(); ++i)
            if (m_tblEntidades->item(i, 0)->data(Qt::UserRole).toLongLong() == idEntidad)
                m_tblEntidades->setCurrentCell(i, 0);
        for (int i = 0; i < m_tblSucursales->rowCount(); ++i)
            if (m_tblSucursales->item(i, 0)->data(Qt::UserRole).toInt() == idSucursal)
                m_tblSucursales->setCurrentCell(i, 0);
    }

    qint64 idEntidad() const
    {
        const int fila = m_tblEntidades->currentRow();
        return fila < 0 ? 0 : m_tblEntidades->item(fila, 0)->data(Qt::UserRole).toLongLong();
    }

    int idSucursal() const
    {
        const int fila = m_tblSucursales->currentRow();
        return fila < 0 ? 0 : m_tblSucursales->item(fila, 0)->data(Qt::UserRole).toInt();
    }

protected:
    bool validar() override
    {
        if (idEntidad() == 0)
            return false;
        // Going on without a branch would leave every branch-bound screen without its settings.
        if (idSucursal() == 0) {
            MsjError(QStringLiteral("La Entidad no tiene Sucursales habilitadas para operar."));
            return false;
        }
        return true;
    }

private:
    void listarSucursales()
    {
        m_tblSucursales->setRowCount(0);
        const int fila = m_tblEntidades->currentRow();
        if (fila < 0 || fila >= m_entidades.size()) {
            m_titulo->clear();
            m_logo->clear();
            return;
        }
        const TREntidadSeleccion& e = m_entidades[fila];
        m_titulo->setText(e.RazonSocial);
        QPixmap logo;
        if (!e.Logo.isEmpty() && logo.loadFromData(e.Logo))
            m_logo->setPixmap(logo.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            m_logo->clear();
        const auto sucursales = ListaSucursalesSeleccion(e.IdEntidad, m_filtrarUsuario);
        m_tblSucursales->setRowCount(int(sucursales.size()));
        for (int i = 0; i < sucursales.size(); ++i) {
            m_tblSucursales->setItem(i, 0, celda(sucursales[i].Nombre, sucursales[i].IdSucursal));
            m_tblSucursales->setItem(i, 1, celda(sucursales[i].LocProv));
        }
        if (!sucursales.isEmpty())
            m_tblSucursales->setCurrentCell(0, 0);
    }

    QList<TREntidadSeleccion> m_entidades;
    bool m_filtrarUsuario;
    QLabel* m_logo;
    QLabel* m_titulo;
    QTableWidget* m_tblEntidades;
    QTableWidget* m_tblSucursales;
};

} // namespace

bool AbrirEntidadesSucursales()
{
    GuardaEnterComoTab enterComoTab(true);
    using Paso = TPlanEntidadSucursal::Paso;
    TPlanEntidadSucursal plan = PlanificaEntidadSucursal();
    if (plan.paso == Paso::SinEntidades) {
        qint64 nueva = 0;
        if (!GanchosEntidadesSucursales::abrirEntidadesABM
            || GanchosEntidadesSucursales::abrirEntidadesABM(nueva) != mrOk)
            return false;
        plan = PlanificaEntidadSucursal();
        if (plan.paso == Paso::SinEntidades)
            return false;
    }
    switch (plan.paso) {
    case Paso::SinEntidades:
        return false;
    case Paso::SinAsignadas:
        MsjInfo(QStringLiteral("Usuario sin Entidades asignadas."));
        return false;
    case Paso::Aceptar:
        return AceptaEntidadSucursal(plan.idEntidad, plan.idSucursal);
    case Paso::Dialogo:
        break;
    }
    qint64 idEntidad = 0;
    int idSucursal = 0;
    auto* dlg = new TFrmEntidadesSucursales(plan.entidades, plan.mostrarEntidades, true);
    const int r = EjecutarYLiberar(dlg, [&](int resultado) {
        if (resultado == mrOk) {
            idEntidad = dlg->idEntidad();
            idSucursal = dlg->idSucursal();
        }
    });
    return r == mrOk && AceptaEntidadSucursal(idEntidad, idSucursal);
}

int ElegirEntidadSucursal(qint64& idEntidad, qint16& idSucursal)
{
    GuardaEnterComoTab enterComoTab(true);
    const auto entidades = ListaEntidadesSeleccion(false);
    auto* dlg = new TFrmEntidadesSucursales(entidades, true, true);
    dlg->ubicar(idEntidad, idSucursal);
    return EjecutarYLiberar(dlg, [&](int resultado) {
        if (resultado == mrOk) {
            idEntidad = dlg->idEntidad();
            idSucursal = qint16(dlg->idSucursal());
        }
    });
}

void RegistrarEntidadesSucursales()
{
    GanchosInicio::AbrirEntidadesSucursales = [] { return AbrirEntidadesSucursales(); };
}
