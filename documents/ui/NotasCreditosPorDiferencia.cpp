#include "NotasCreditosPorDiferencia.h"

#include "ComprobantesMuestra.h"
#include "DtModNotasCreditosPorDiferencia.h"
#include "PuntosDeVentasMuestra.h"
#include "RegistroEntidad.h"
#include "RegistrosArticulos.h"
#include "DtMod.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace GanchosNotasCreditosPorDiferencia {
std::function<int(TRArticulo&)> elegirArticulo;
std::function<bool(const TRComprobante&, const TARCompDetalle&, int&)> facturarNotaCreditoConcepto;
std::function<void(int)> verCtaCte;
} // namespace GanchosNotasCreditosPorDiferencia

namespace G = GanchosNotasCreditosPorDiferencia;

namespace {

class TFrmNotasCreditosPorDiferencia : public QDialog {
public:
    TFrmNotasCreditosPorDiferencia()
        : QDialog(QApplication::activeWindow())
        , m_consulta(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmNotasCreditosPorDiferencia"));
        setWindowTitle(QStringLiteral("Notas de Credito por diferencia"));
        auto* capa = new QVBoxLayout(this);
        auto* arriba = new QHBoxLayout;
        capa->addLayout(arriba);
        arriba->addWidget(new QLabel(QStringLiteral("Con Saldo igual o inferior a :"), this));
        m_limite = new QDoubleSpinBox(this);
        m_limite->setObjectName(QStringLiteral("edLimite"));
        m_limite->setPrefix(QStringLiteral("$ "));
        m_limite->setDecimals(2);
        m_limite->setRange(0, 1e9);
        m_limite->setGroupSeparatorShown(true);
        m_limite->setValue(100);
        connect(m_limite, &QDoubleSpinBox::editingFinished, this, [this] { consultar(); });
        arriba->addWidget(m_limite);
        auto* consultarBtn = boton(arriba, QStringLiteral("Consultar"), "btnConsultar");
        connect(consultarBtn, &QPushButton::clicked, this, [this] { consultar(); });
        arriba->addStretch();

        m_grilla = new TqmkGrillaSumas(this);
        m_grilla->grilla()->setObjectName(QStringLiteral("grdEmpresas"));
        m_grilla->setModel(m_consulta);
        m_grilla->grilla()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->grilla()->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->grilla()->horizontalHeader()->setStretchLastSection(true);
        connect(m_grilla->grilla(), &QTableView::doubleClicked, this, [this] { verFacturas(); });
        capa->addWidget(m_grilla, 1);

        auto* abajo = new QHBoxLayout;
        capa->addLayout(abajo);
        m_generar = boton(abajo, QStringLiteral("Generar Nota de Credito"), "btnGenerar");
        connect(m_generar, &QPushButton::clicked, this, [this] { generar(); });
        m_ctaCte = boton(abajo, QStringLiteral("C&ta.Cte [F8]"), "btnCtaCte");
        connect(m_ctaCte, &QPushButton::clicked, this, [this] { verCtaCte(); });
        abajo->addStretch();
        auto* salir = boton(abajo, QStringLiteral("&Salir"), "btnSalir");
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        consultar();
        resize(720, 480);
    }

    void consultar()
    {
        AbrirEmpresasConSaldo(m_consulta, m_limite->value());
        const QSqlRecord r = m_consulta->record();
        const QStringList campos { QStringLiteral("CodigoEmpresa"), QStringLiteral("NombreEmpresa"),
            QStringLiteral("Cantidad"), QStringLiteral("TotalDif") };
        const QStringList titulos { QStringLiteral("Codigo"), QStringLiteral("Empresa"), QStringLiteral("Cant.Facturas"),
            QStringLiteral("Saldo Total") };
        for (int c = 0; c < r.count(); ++c) {
            const qsizetype i = campos.indexOf(r.fieldName(c));
            m_grilla->grilla()->setColumnHidden(c, i < 0);
            if (i >= 0)
                m_consulta->setHeaderData(c, Qt::Horizontal, titulos.at(i));
        }
        m_grilla->setColumnasSuma({ r.indexOf(QStringLiteral("Cantidad")), r.indexOf(QStringLiteral("TotalDif")) });
        const bool hay = m_consulta->rowCount() > 0;
        m_generar->setEnabled(hay && G::elegirArticulo && G::facturarNotaCreditoConcepto);
        m_ctaCte->setEnabled(hay && G::verCtaCte);
        if (hay)
            m_grilla->grilla()->selectRow(0);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F8) {
            if (m_ctaCte->isEnabled())
                verCtaCte();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* boton(QBoxLayout* capa, const QString& texto, const char* nombre)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        capa->addWidget(b);
        return b;
    }

    QSqlRecord filaActual() const
    {
        const QModelIndex i = m_grilla->grilla()->currentIndex();
        return m_consulta->record(i.isValid() ? i.row() : 0);
    }

    void verFacturas()
    {
        const QSqlRecord r = filaActual();
        if (r.isEmpty())
            return;
        const QString ids = IdsFacturasConSaldo(r.value(QStringLiteral("Id_Empresa")).toInt(), m_limite->value());
        if (ids.isEmpty())
            return;
        TRComprobante c;
        LimpiaRComprobante(c);
        MuestraComprobantesXIds(QStringLiteral("Facturas Impagas de ") + r.value(QStringLiteral("NombreEmpresa")).toString(), ids, c);
    }

    void verCtaCte()
    {
        const QSqlRecord r = filaActual();
        if (G::verCtaCte && !r.isEmpty())
            G::verCtaCte(r.value(QStringLiteral("Id_Empresa")).toInt());
    }

    void generar()
    {
        const QSqlRecord r = filaActual();
        if (r.isEmpty() || !G::elegirArticulo || !G::facturarNotaCreditoConcepto)
            return;
        TRArticulo articulo;
        if (G::elegirArticulo(articulo) != mrOk || articulo.IdArticulo == 0)
            return;
        quint16 idPtoVta = quint16(RegGetDefaultIdPtoVtaFacturacionGral());
        if (AbrirPuntosDeVentasMuestra(Conjunto256 {}, idPtoVta, GetIdEntidadActiva()) != mrOk || idPtoVta == 0)
            return;
        TREmpresa empresa;
        LimpiaREmpresa(empresa);
        empresa.IdEmpresa = r.value(QStringLiteral("Id_Empresa")).toInt();
        empresa.Codigo = r.value(QStringLiteral("CodigoEmpresa")).toString();
        empresa.Nombre = r.value(QStringLiteral("NombreEmpresa")).toString();
        TRComprobante c;
        TARCompDetalle lineas {};
        ArmaNotaCreditoDiferencia(idPtoVta, empresa, articulo.IdArticulo, articulo.Codigo, articulo.Descripcion,
            r.value(QStringLiteral("TotalDif")).toDouble(), c, lineas);
        int id = 0;
        if (G::facturarNotaCreditoConcepto(c, lineas, id))
            consultar();
    }

    QSqlQueryModel* m_consulta;
    QDoubleSpinBox* m_limite;
    TqmkGrillaSumas* m_grilla;
    QPushButton* m_generar;
    QPushButton* m_ctaCte;
};

} // namespace

void AbrirNotasCreditosPorDiferencia()
{
    TFrmNotasCreditosPorDiferencia f;
    f.exec();
}
