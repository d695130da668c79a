#include "DlgTasaIVA.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtModComprobantesListas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

constexpr quint8 kTasaPorDefecto = 5; // IVA 21 %

class TFrmDlgTasaIVA : public DialogoBase {
public:
    TFrmDlgTasaIVA(const QString& titulo, quint8 tasa)
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmDlgTasaIVA"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Seleccione un tasa de IVA") : titulo);
        AplicarSkinEntidad(this);
        m_tasas = new QSqlQueryModel(this);
        auto* campos = new QFormLayout;
        m_cuerpo->insertLayout(0, campos);
        m_combo = new QComboBox(this);
        m_combo->setObjectName(QStringLiteral("CboTasaIVA"));
        m_combo->setMinimumWidth(200);
        campos->addRow(QStringLiteral("Tasa IVA :"), m_combo);
        AbrirTasasIVAActivas(m_tasas);
        LlenarCombo(m_combo, m_tasas, QStringLiteral("Descripcion"));
        m_combo->setCurrentIndex(
            FilaDeValor(m_tasas, QStringLiteral("Id_TasaIVA"), tasa == 0 ? kTasaPorDefecto : tasa));
        BotonesAlFinal(this);
    }

    quint8 tasa() const
    {
        const int f = m_combo->currentIndex();
        return f < 0 ? 0 : quint8(m_tasas->record(f).value(QStringLiteral("Id_TasaIVA")).toUInt());
    }

protected:
    bool validar() override { return m_combo->currentIndex() >= 0; }

private:
    QSqlQueryModel* m_tasas;
    QComboBox* m_combo;
};

} // namespace

bool AbrirDlgTasaIVA(const QString& Titulo, quint8& IdTasaIVA)
{
    auto* dlg = new TFrmDlgTasaIVA(Titulo, IdTasaIVA);
    CentrarEnVentanaPrincipal(dlg);
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk)
            IdTasaIVA = dlg->tasa();
    }) == mrOk;
}
