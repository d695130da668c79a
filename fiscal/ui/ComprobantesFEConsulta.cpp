#include "ComprobantesFEConsulta.h"

#include "ConsultaComprobantesFE.h"
#include "DtMod.h"
#include "DtModComprobantesNumeracion.h"
#include "ProximoNumeroFE.h"
#include "RegistroEntidad.h"
#include "TiposComprobantes.h"
#include "qmkAppMessage.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QScopeGuard>

namespace {

const QString kTitulo = QStringLiteral("Consulta Comprobantes Electrónicos Autorizados");

// The result's columns, in the order the agency's answer fills them.
const char* const kColumnas[] = { "Concepto", "DocTipo", "DocNro", "CbteDesde", "CbteHasta", "CbteFch", "ImpTotal",
    "ImpTotConc", "ImpNeto", "ImpOpEx", "ImpTrib", "ImpIVA", "FchServDes", "FchServHas", "FchVtoPago", "MonId",
    "MonCotiz", "Resultado", "CAE", "EmisionTip", "FchVto", "FchProceso", "PtoVta", "CbteTipo" };

class TFrmComprobantesFEConsulta : public QDialog {
public:
    TFrmComprobantesFEConsulta()
        : m_ptoVta(new QComboBox(this))
        , m_tipo(new QComboBox(this))
        , m_inicial(new QSpinBox(this))
        , m_final(new QSpinBox(this))
        , m_xml(new QCheckBox(QStringLiteral("Guardar Comprobantes como XML"), this))
        , m_grilla(new QTableView(this))
        , m_modelo(new QStandardItemModel(0, int(std::size(kColumnas)), this))
    {
        setObjectName(QStringLiteral("FrmComprobantesFEConsulta"));
        setWindowTitle(kTitulo);
        m_ptoVta->setObjectName(QStringLiteral("CbPtoVta"));
        m_tipo->setObjectName(QStringLiteral("CbTipo"));
        m_inicial->setObjectName(QStringLiteral("EdInicial"));
        m_final->setObjectName(QStringLiteral("EdFinal"));
        m_xml->setObjectName(QStringLiteral("ChkXML"));
        m_grilla->setObjectName(QStringLiteral("GrdComprobantes"));
        for (QSpinBox* s : { m_inicial, m_final })
            s->setRange(0, 99999999);
        m_inicial->setValue(1);

        for (const TRItemLista& p : PuntosDeVentaConsultaFE())
            m_ptoVta->addItem(p.Nombre, p.Codigo);
        for (const TRItemLista& t : TiposConsultaFE())
            m_tipo->addItem(t.Nombre, t.Codigo);

        auto* filtros = new QGridLayout;
        filtros->addWidget(new QLabel(QStringLiteral("Punto de Venta :"), this), 0, 0);
        filtros->addWidget(m_ptoVta, 0, 1);
        filtros->addWidget(new QLabel(QStringLiteral("Tipo de Comprobante :"), this), 0, 2);
        filtros->addWidget(m_tipo, 0, 3);
        filtros->addWidget(new QLabel(QStringLiteral("Comp. Inicial :"), this), 1, 0);
        filtros->addWidget(m_inicial, 1, 1);
        filtros->addWidget(new QLabel(QStringLiteral("Comp. Final :"), this), 1, 2);
        filtros->addWidget(m_final, 1, 3);
        filtros->addWidget(m_xml, 2, 1, 1, 3);
        filtros->setColumnStretch(1, 1);
        filtros->setColumnStretch(3, 1);

        auto* botones = new QHBoxLayout;
        boton(botones, "BtnConsultar", "Consultar", [this] { consultar(); });
        boton(botones, "BtnProximoNro", "Consultar proximo Nro.", [] { proximoNumero(); });
        boton(botones, "BtnExportar", "Exportar a Excel",
            [this] { ExportarVistaAExcel(m_grilla, false, QStringLiteral("Consulta de Comp AFIP")); });
        botones->addStretch(1);
        boton(botones, "BtnSalir", "&Salir", [this] { done(mrOk); });

        for (int c = 0; c < int(std::size(kColumnas)); ++c)
            m_modelo->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kColumnas[c]));
        m_grilla->setModel(m_modelo);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

        auto* principal = new QVBoxLayout(this);
        principal->addLayout(filtros);
        principal->addLayout(botones);
        principal->addWidget(m_grilla, 1);

        // The range ends at the last local number of the first choice; a new choice proposes the
        // next local number.
        m_final->setValue(int(qMax<qint64>(0, proximoLocal() - 1)));
        const auto cambio = [this] { m_final->setValue(int(proximoLocal())); };
        connect(m_ptoVta, &QComboBox::currentIndexChanged, this, cambio);
        connect(m_tipo, &QComboBox::currentIndexChanged, this, cambio);
        resize(900, 500);
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            done(mrOk);
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    void boton(QHBoxLayout* fila, const char* nombre, const char* texto, std::function<void()> accion)
    {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        connect(b, &QPushButton::clicked, this, [accion = std::move(accion)] { EjecutaProtegido(accion); });
    }

    qint64 proximoLocal() const
    {
        const int idPtoVta = m_ptoVta->currentData().toInt();
        const int tipo = m_tipo->currentData().toInt();
        return idPtoVta != 0 && tipo != 0 ? GetProxNroPtoVtaTipo(idPtoVta, tipo) : 0;
    }

    static void proximoNumero()
    {
        Conjunto256 clases;
        clases.incluir(4);
        ConsultarProximoNumeroFE(clases, [](int, int t) {
            return (SCFacturasVenta.contiene(t) || SCNCreditoVenta.contiene(t) || SCNDebitoVenta.contiene(t))
                && !QList<int> { 2, 14, 17, 20, 86, 87 }.contains(t);
        });
    }

    void consultar()
    {
        if (m_inicial->value() <= 0) {
            MsjError(QStringLiteral("El comprobante inicial debe ser mayor a 0"));
            return;
        }
        const int idPtoVta = m_ptoVta->currentData().toInt();
        const int tipo = m_tipo->currentData().toInt();
        if (idPtoVta == 0 || tipo == 0)
            return;
        m_modelo->removeRows(0, m_modelo->rowCount());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        ConsultarComprobantesFE(idPtoVta, tipo, m_inicial->value(), m_final->value(),
            m_xml->isChecked() ? CarpetaPorDefectoPuesto() : QString(), [this](const ComprobanteConsultadoFE& c) {
                const auto importe = [](double v) { return QString::number(v, 'f', 2); };
                const QStringList valores { QString::number(c.concepto), QString::number(c.docTipo),
                    QString::number(c.docNro), QString::number(c.nro), QString::number(c.nroHasta), c.cbteFch,
                    importe(c.impTotal), importe(c.impTotConc), importe(c.impNeto), importe(c.impOpEx),
                    importe(c.impTrib), importe(c.impIVA), c.fchServDesde, c.fchServHasta, c.fchVtoPago, c.monId,
                    c.monCotiz, c.resultado, c.cae, c.emisionTipo, c.vencimiento, c.fchProceso,
                    QString::number(c.ptoVta), QString::number(c.cbteTipo) };
                QList<QStandardItem*> fila;
                for (int i = 0; i < valores.size(); ++i) {
                    auto* item = new QStandardItem(valores[i]);
                    if (i >= 6 && i <= 11)
                        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    fila << item;
                }
                m_modelo->appendRow(fila);
            });
    }

    QComboBox* m_ptoVta;
    QComboBox* m_tipo;
    QSpinBox* m_inicial;
    QSpinBox* m_final;
    QCheckBox* m_xml;
    QTableView* m_grilla;
    QStandardItemModel* m_modelo;
};

} // namespace

int AbrirComprobantesFEConsulta()
{
    TFrmComprobantesFEConsulta f;
    return f.exec();
}
