#include "EmpresaComisiones.h"

#include "DlgComun.h"
#include "EmpresasPorcentajes.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class TFrmEmpresaComisiones : public QDialog {
public:
    TFrmEmpresaComisiones(TTablaPorcentajes tabla, const TREmpresa& e)
        : QDialog(PropietarioDialogo())
        , m_tabla(tabla)
        , m_e(e)
    {
        const bool descuentos = tabla == TTablaPorcentajes::Descuentos;
        setObjectName(descuentos ? QStringLiteral("FrmEmpresaDescuentos") : QStringLiteral("FrmEmpresaComisiones"));
        setWindowTitle((descuentos ? QStringLiteral("Descuentos Empresa") : QStringLiteral("Comisiones Empresa"))
            + QStringLiteral(" - (") + e.Codigo.trimmed() + QStringLiteral(") - ") + e.Nombre);
        auto* raiz = new QVBoxLayout(this);
        m_grilla = new QTableView(this);
        m_grilla->setObjectName(QStringLiteral("GrdPorcentajes"));
        m_grilla->setModel(&m_filas);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        raiz->addWidget(m_grilla, 1);
        auto* edicion = new QHBoxLayout;
        edicion->addWidget(new QLabel(QStringLiteral("Cod"), this));
        m_letra = new QComboBox(this);
        m_letra->setObjectName(QStringLiteral("CmbCodigo"));
        AbrirLetrasPorcentajes(tabla, &m_letras);
        for (int i = 0; i < m_letras.rowCount(); ++i)
            m_letra->addItem(m_letras.index(i, 0).data().toString(), m_letras.index(i, 0).data().toString());
        edicion->addWidget(m_letra);
        m_porcentaje = new QDoubleSpinBox(this);
        m_porcentaje->setObjectName(QStringLiteral("NumPorcentaje"));
        m_porcentaje->setDecimals(2);
        m_porcentaje->setRange(0, 100);
        m_porcentaje->setSuffix(QStringLiteral("   %"));
        m_porcentaje->setButtonSymbols(QAbstractSpinBox::NoButtons);
        m_porcentaje->setAlignment(Qt::AlignRight);
        edicion->addWidget(m_porcentaje);
        edicion->addStretch();
        raiz->addLayout(edicion);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        auto* grabar = new QPushButton(QStringLiteral("&Grabar [F2]"), this);
        grabar->setObjectName(QStringLiteral("BtnGrabar"));
        grabar->setAutoDefault(false);
        connect(grabar, &QPushButton::clicked, this, [this] {
            registrar();
            accept();
        });
        botones->addWidget(grabar);
        if (descuentos) {
            auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
            salir->setObjectName(QStringLiteral("BtnSalir"));
            salir->setAutoDefault(false);
            connect(salir, &QPushButton::clicked, this, &QDialog::reject);
            botones->addWidget(salir);
        }
        raiz->addLayout(botones);

        connect(m_letra, &QComboBox::currentIndexChanged, this, [this] { mostrarLetra(); });
        connect(m_porcentaje, &QDoubleSpinBox::editingFinished, this, [this] { registrar(); });
        refrescar();
        if (m_filas.rowCount() > 0)
            m_letra->setCurrentIndex(m_letra->findData(m_filas.index(0, 1).data().toString()));
        mostrarLetra();
        resize(440, 360);
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_F2) {
            registrar();
            accept();
            return;
        }
        QDialog::keyPressEvent(ev);
    }

private:
    void refrescar()
    {
        AbrirPorcentajesEmpresa(m_tabla, m_e.IdEmpresa, &m_filas);
        m_grilla->hideColumn(0);
    }
    void mostrarLetra()
    {
        const QSignalBlocker b(m_porcentaje);
        m_porcentaje->setValue(PorcentajeActivoEmpresa(m_tabla, m_e.IdEmpresa, m_letra->currentData().toString()));
    }
    // The percentage shown becomes the letter's when it differs; every change is kept at once.
    void registrar()
    {
        const QString letra = m_letra->currentData().toString();
        if (letra.isEmpty())
            return;
        if (GrabarPorcentajeEmpresa(m_tabla, m_e, letra, m_porcentaje->value()) == TGrabacionPorcentaje::Grabado)
            refrescar();
    }

    TTablaPorcentajes m_tabla;
    TREmpresa m_e;
    QSqlQueryModel m_filas;
    QSqlQueryModel m_letras;
    QTableView* m_grilla;
    QComboBox* m_letra;
    QDoubleSpinBox* m_porcentaje;
};

int abrir(TTablaPorcentajes tabla, const TREmpresa& e)
{
    if (e.IdEmpresa == 0)
        return mrCancel;
    GuardaEnterComoTab enterComoTab(true);
    TFrmEmpresaComisiones form(tabla, e);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

} // namespace

int AbrirEmpresaComisiones(const TREmpresa& E)
{
    return abrir(TTablaPorcentajes::Comisiones, E);
}

int AbrirEmpresaDescuentos(const TREmpresa& E)
{
    return abrir(TTablaPorcentajes::Descuentos, E);
}
