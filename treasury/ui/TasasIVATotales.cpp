/*
 * Shows one row per VAT rate slot, with an editable base and VAT, and adds up both columns. The
 * constructor builds the rows disabled, links those that have a rate to it, loads the caller's
 * amounts and connects the signals last. Leaving a base field recomputes that row's VAT, a changed
 * VAT refreshes the totals, and changes raise Modifico. The caller's array is written back only
 * after the dialog closes accepted with that flag raised.
 */
#include "TasasIVATotales.h"

#include "DlgComun.h"
#include "EditImporte.h"
#include "TasasIVATotalesDatos.h"
#include "qmkAppMessage.h"
#include "qmkNumero.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

class TFrmTasasIVATotales final : public DialogoBase {
public:
    explicit TFrmTasasIVATotales(const TARCompIVA& aciva)
        : DialogoBase(PropietarioDialogo(), false)
        , m_enterComoTab(true)
    {
        setObjectName(QStringLiteral("FrmTasasIVATotales"));
        setWindowTitle(QStringLiteral("Totales de IVA"));
        auto* grilla = new QGridLayout;
        m_cuerpo->insertLayout(0, grilla);
        grilla->addWidget(new QLabel(QStringLiteral("Bases Imponibles"), this), 0, 1, Qt::AlignHCenter);
        grilla->addWidget(new QLabel(QStringLiteral("Totales"), this), 0, 2, Qt::AlignHCenter);
        for (int i = 0; i < kLineasTasasIVA; ++i) {
            Linea& l = m_lineas[i];
            l.etiqueta = new QLabel(QStringLiteral("Tasa IVA %1").arg(i + 1), this);
            l.etiqueta->setObjectName(QStringLiteral("LblTasa%1").arg(i + 1));
            l.base = NuevoEditImporte(this, QStringLiteral("JvValBaseImp%1").arg(i + 1));
            l.iva = NuevoEditImporte(this, QStringLiteral("JvValTtl%1").arg(i + 1));
            // The tag is the rate id counted from 1, so baseSalida finds the row at tag - 1: tag 3
            // is m_lineas[2].
            l.base->setProperty("tag", i + 1);
            l.iva->setProperty("tag", i + 1);
            grilla->addWidget(l.etiqueta, i + 1, 0);
            grilla->addWidget(l.base, i + 1, 1);
            grilla->addWidget(l.iva, i + 1, 2);
            // A line without a rate of the company is shown but cannot be used.
            l.base->setEnabled(false);
            l.iva->setEnabled(false);
        }
        m_ttlBase = NuevoEditImporte(this, QStringLiteral("JvCalcEdtTtlBaseImp"), true);
        m_ttlIVA = NuevoEditImporte(this, QStringLiteral("JvCalcEdtTtlIVA"), true);
        grilla->addWidget(new QLabel(QStringLiteral("Totales :"), this), kLineasTasasIVA + 1, 0);
        grilla->addWidget(m_ttlBase, kLineasTasasIVA + 1, 1);
        grilla->addWidget(m_ttlIVA, kLineasTasasIVA + 1, 2);
        m_cuerpo->addLayout(m_filaBotones);

        // m_tasas must be filled before the loop and left alone afterwards, because each usable
        // row keeps a pointer into it.
        LeerTasasIVAEntidad(m_tasas);
        for (const TRTasaIVA& t : m_tasas) {
            // The id serves as an array index, so ids outside 1 to kLineasTasasIVA are skipped
            // before it is used.
            if (t.IdTasaIVA < 1 || t.IdTasaIVA > kLineasTasasIVA)
                continue;
            Linea& l = m_lineas[t.IdTasaIVA - 1];
            l.tasa = &t;
            l.etiqueta->setText(t.Descripcion);
            l.etiqueta->setEnabled(t.Activo);
            l.base->setEnabled(true);
            l.iva->setEnabled(true);
        }
        // Entries whose rate has no usable row are left out, since their fields are disabled and
        // totales ignores them.
        for (const TRCompIVA& s : aciva) {
            if (s.IdTasaIVA < 1 || s.IdTasaIVA > kLineasTasasIVA || !m_lineas[s.IdTasaIVA - 1].tasa)
                continue;
            m_lineas[s.IdTasaIVA - 1].base->setValue(s.BaseImp);
            m_lineas[s.IdTasaIVA - 1].iva->setValue(s.ImporteIVA);
        }
        // Connected only after the loading above; earlier, setValue would raise Modifico for
        // amounts the operator never touched.
        for (Linea& l : m_lineas) {
            connect(l.base, &QDoubleSpinBox::valueChanged, this, [this] { Modifico = true; });
            connect(l.iva, &QDoubleSpinBox::valueChanged, this, [this] {
                Modifico = true;
                totales();
            });
            QDoubleSpinBox* base = l.base;
            connect(l.base, &QDoubleSpinBox::editingFinished, this, [this, base] { baseSalida(base); });
        }
        // No signal was connected during loading, so the first sum is asked for here.
        totales();
    }

    bool Modifico = false;

    QList<TRLineaTasaIVA> lineas() const
    {
        // Rows without a rate are left out, so the position in the list is not the rate id; that
        // is why each entry carries i + 1.
        QList<TRLineaTasaIVA> r;
        for (int i = 0; i < kLineasTasasIVA; ++i)
            if (m_lineas[i].tasa)
                r << TRLineaTasaIVA { quint8(i + 1), m_lineas[i].base->value(), m_lineas[i].iva->value() };
        return r;
    }
    const QList<TRTasaIVA>& tasas() const { return m_tasas; }

private:
    struct Linea {
        QLabel* etiqueta = nullptr;
        QDoubleSpinBox* base = nullptr;
        QDoubleSpinBox* iva = nullptr;
        const TRTasaIVA* tasa = nullptr;
    };

    // The VAT of the line follows its base, at the line's rate.
    void baseSalida(QDoubleSpinBox* base)
    {
        const int id = base->property("tag").toInt();
        const Linea& l = m_lineas[id - 1];
        if (l.tasa)
            l.iva->setValue(RedondearStr(2, PorcentajeDe(base->value(), l.tasa->PorcIVA)));
        // Called even though the VAT signal also does it: setValue emits nothing when the rounded
        // VAT is the same as before, and the base total must still follow.
        totales();
    }

    void totales()
    {
        double base = 0;
        double iva = 0;
        for (const Linea& l : m_lineas)
            if (l.tasa) {
                base += l.base->value();
                iva += l.iva->value();
            }
        m_ttlBase->setValue(base);
        m_ttlIVA->setValue(iva);
    }

    GuardaEnterComoTab m_enterComoTab;
    QList<TRTasaIVA> m_tasas;
    Linea m_lineas[kLineasTasasIVA];
    QDoubleSpinBox* m_ttlBase;
    QDoubleSpinBox* m_ttlIVA;
};

} // namespace

quint8 AbrirTasasIVATotales(TARCompIVA& aciva)
{
    auto* dlg = new TFrmTasasIVATotales(aciva);
    CentrarEnVentanaPrincipal(dlg);
    // The rows are read inside the callback because dlg must not be touched once EjecutarYLiberar
    // has returned.
    return quint8(EjecutarYLiberar(dlg, [&](int r) {
        if (r == mrOk && dlg->Modifico)
            AplicarLineasTasasIVA(aciva, dlg->tasas(), dlg->lineas());
    }));
}
