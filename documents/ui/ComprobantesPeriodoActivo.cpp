#include "ComprobantesPeriodoActivo.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesPeriodoActivo.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

class TFrmComprobantesPeriodoActivo final : public QDialog {
public:
    TFrmComprobantesPeriodoActivo()
        : QDialog(PropietarioDialogo())
        , m_hoy(GetFechaHoraServidor().date())
    {
        setObjectName(QStringLiteral("FrmComprobantesPeriodoActivo"));
        setWindowTitle(QStringLiteral("Perido Activo para el alta de comprobantes"));
        m_hayFila = LeePeriodoActivoDatos(m_leidos);

        m_activo = new QCheckBox(QStringLiteral("Activo"));
        m_activo->setObjectName(QStringLiteral("ChkActivo"));
        m_activo->setChecked(m_leidos.Activo);
        m_atras = spin(QStringLiteral("EdtMesesAtras"), m_leidos.MesesAtras);
        m_adelante = spin(QStringLiteral("EdtMesesAdelante"), m_leidos.MesesAdelante);
        m_soloMes = new QCheckBox(QStringLiteral("Solo mes en curso"));
        m_soloMes->setObjectName(QStringLiteral("ChkSoloMesEnCurso"));
        m_soloMes->setChecked(m_leidos.SoloMesEnCurso);
        m_ventana = new QLabel(QStringLiteral("Periodo Activo"));
        m_ventana->setObjectName(QStringLiteral("LblPeriodo"));

        auto* formulario = new QFormLayout;
        formulario->addRow(m_activo);
        formulario->addRow(QStringLiteral("Meses para atras :"), m_atras);
        formulario->addRow(QStringLiteral("Meses para adelante :"), m_adelante);
        formulario->addRow(m_soloMes);
        formulario->addRow(m_ventana);

        auto* salir = new QPushButton(QStringLiteral("&Salir"));
        salir->setObjectName(QStringLiteral("BtnSalir"));
        connect(salir, &QPushButton::clicked, this, &QDialog::accept);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(salir);
        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->addLayout(formulario);
        cuerpo->addLayout(pie);
        setMinimumWidth(320);

        connect(m_atras, &QSpinBox::valueChanged, this, &TFrmComprobantesPeriodoActivo::muestraVentana);
        connect(m_adelante, &QSpinBox::valueChanged, this, &TFrmComprobantesPeriodoActivo::muestraVentana);
    }

    // The row is posted on any way out, with no question, and only when something changed.
    void done(int resultado) override
    {
        if (m_hayFila) {
            TRPeriodoActivoDatos editados = m_leidos;
            editados.Activo = m_activo->isChecked();
            editados.SoloMesEnCurso = m_soloMes->isChecked();
            editados.MesesAtras = m_atras->value();
            editados.MesesAdelante = m_adelante->value();
            if (editados.Activo != m_leidos.Activo || editados.SoloMesEnCurso != m_leidos.SoloMesEnCurso
                || editados.MesesAtras != m_leidos.MesesAtras
                || editados.MesesAdelante != m_leidos.MesesAdelante)
                if (GrabaPeriodoActivoDatos(editados))
                    m_leidos = editados;
        }
        QDialog::done(resultado);
    }

private:
    QSpinBox* spin(const QString& nombre, int valor)
    {
        auto* s = new QSpinBox;
        s->setObjectName(nombre);
        s->setRange(0, 255);
        s->setValue(valor);
        return s;
    }

    void muestraVentana()
    {
        const QString formato = QStringLiteral("dd-MM-yy");
        m_ventana->setText(QStringLiteral("Periodo Activo del ")
            + RestarMeses(m_atras->value(), m_hoy).toString(formato) + QStringLiteral(" al ")
            + SumarMeses(m_adelante->value(), m_hoy).toString(formato));
    }

    QDate m_hoy;
    TRPeriodoActivoDatos m_leidos;
    bool m_hayFila = false;
    QCheckBox* m_activo = nullptr;
    QCheckBox* m_soloMes = nullptr;
    QSpinBox* m_atras = nullptr;
    QSpinBox* m_adelante = nullptr;
    QLabel* m_ventana = nullptr;
};

} // namespace

void AbrirComprobantesPeriodoActivo()
{
    GuardaEnterComoTab enterComoTab(true);
    CreaPeriodoActivoEntidad(GetIdEntidadActiva());
    EjecutarYLiberar(new TFrmComprobantesPeriodoActivo, [](int) {});
}
