#include "VEPAlta.h"

#include "DlgComun.h"
#include "DtAFIPForms.h"
#include "DtMod.h"
#include "DtModComprobantesPeriodoActivo.h"
#include "Empresas.h"
#include "EmpresasCodigo.h"
#include "GanchosOperaciones.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace GanchosVEPAlta {
std::function<int(TREmpresa& organismo)> elegirOrganismo;
}

namespace {

QDateTime ahoraServidor()
{
    const QDateTime t = GetFechaHoraServidor();
    return t.isValid() ? t : QDateTime::currentDateTime();
}

class TFrmVEPAlta : public QDialog {
public:
    TFrmVEPAlta()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmVEPAlta"));
        setWindowTitle(QStringLiteral("Alta de VEP "));
        auto* principal = new QVBoxLayout(this);
        m_grupo = new QGroupBox(this);
        m_grupo->setObjectName(QStringLiteral("GrpBxVEP"));
        auto* datos = new QFormLayout(m_grupo);
        DtTmPckFecha = new QDateTimeEdit(m_grupo);
        DtTmPckFecha->setObjectName(QStringLiteral("DtTmPckFecha"));
        DtTmPckFecha->setCalendarPopup(true);
        DtTmPckFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        EdtConcepto = new QLineEdit(m_grupo);
        EdtConcepto->setObjectName(QStringLiteral("EdtConcepto"));
        EdtConcepto->setMaxLength(80);
        EdtConcepto->setMinimumWidth(340);
        JvCalcEdtImporte = new QDoubleSpinBox(m_grupo);
        JvCalcEdtImporte->setObjectName(QStringLiteral("JvCalcEdtImporte"));
        // ",0.00" in at most 10 characters.
        JvCalcEdtImporte->setDecimals(2);
        JvCalcEdtImporte->setRange(0, 9999999.99);
        JvCalcEdtImporte->setGroupSeparatorShown(true);
        JvCalcEdtImporte->setButtonSymbols(QAbstractSpinBox::NoButtons);
        JvCalcEdtImporte->setAlignment(Qt::AlignRight);
        JvCalcEdtImporte->setMinimumWidth(130);
        datos->addRow(QStringLiteral("Fecha"), DtTmPckFecha);
        datos->addRow(QStringLiteral("Concepto"), EdtConcepto);
        datos->addRow(QStringLiteral("Importe"), JvCalcEdtImporte);
        principal->addWidget(m_grupo);

        auto* botones = new QHBoxLayout;
        auto* verCtaCte = new QPushButton(QStringLiteral("&Ver Cta.Cte.[F8]"), this);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        verCtaCte->setObjectName(QStringLiteral("BtnVerCtaCte"));
        aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        cancelar->setObjectName(QStringLiteral("BtnCancelar"));
        botones->addWidget(verCtaCte);
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        for (QPushButton* b : { verCtaCte, aceptar, cancelar })
            b->setAutoDefault(false);
        principal->addLayout(botones);
        connect(aceptar, &QPushButton::clicked, this, [this] { aceptarSiCompleto(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(verCtaCte, &QPushButton::clicked, this, [this] { verCtaCteOrganismo(); });
        connect(EdtConcepto, &QLineEdit::editingFinished, this,
            [this] { EdtConcepto->setText(PrimeraMayuscula(EdtConcepto->text())); });
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        if (DtMod)
            AjustarFormASkin(this, DtMod->EntidadTexto(QStringLiteral("Skin")));
        SetDecimalesForm(this, GetDecimalesImporte() > 0 ? GetDecimalesImporte() : 2);
    }

    void preparar(const TREmpresa& organismo)
    {
        Emp = organismo;
        const QString titulo = QStringLiteral("VEP de ") + organismo.Nombre;
        setWindowTitle(titulo);
        m_grupo->setTitle(titulo);
        DtTmPckFecha->setFocus();
    }

    TREmpresa Emp;
    QDateTimeEdit* DtTmPckFecha;
    QLineEdit* EdtConcepto;
    QDoubleSpinBox* JvCalcEdtImporte;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            aceptarSiCompleto();
            return;
        }
        if (evento->key() == Qt::Key_F8) {
            verCtaCteOrganismo();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    void aceptarSiCompleto()
    {
        if (!ChkPeriodoActivo(DtTmPckFecha->date())) {
            DtTmPckFecha->setFocus();
            return;
        }
        if (EdtConcepto->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe completar el campo de Concepto."));
            EdtConcepto->setFocus();
            return;
        }
        if (JvCalcEdtImporte->value() == 0) {
            MsjInfo(QStringLiteral("Debe completar el campo de Importe."));
            JvCalcEdtImporte->setFocus();
            return;
        }
        accept();
    }

    void verCtaCteOrganismo()
    {
        if (Emp.IdEmpresa != 0 && GanchosOperaciones::AbrirCuentaCorrienteMuestra)
            GanchosOperaciones::AbrirCuentaCorrienteMuestra(Emp, false);
    }

    QGroupBox* m_grupo;
};

} // namespace

int ElegirOrganismoVEP(TREmpresa& organismo)
{
    SetOfClasesEmpresas clases;
    clases.incluir('F');
    return AbrirEmpresasCodigo(QStringLiteral("Seleccione Organismo"), organismo, false, clases);
}

void AbrirVEPAlta()
{
    const bool enterComoTab = EnterComoTabActivo();
    ActivarEnterComoTab();
    QPointer<TFrmVEPAlta> f = new TFrmVEPAlta;
    while (f) {
        f->DtTmPckFecha->setDateTime(ahoraServidor());
        LimpiaREmpresa(f->Emp);
        TREmpresa organismo;
        LimpiaREmpresa(organismo);
        const int elegido
            = GanchosVEPAlta::elegirOrganismo ? GanchosVEPAlta::elegirOrganismo(organismo) : mrCancel;
        if (elegido != mrOk || organismo.IdEmpresa == 0)
            break;
        if (EsEmpresaBloqueada(organismo.IdEmpresa, true))
            continue;
        f->preparar(organismo);
        if (f->exec() != QDialog::Accepted || !f)
            break;
        TRComprobante c;
        if (!GrabaVEP(organismo, f->DtTmPckFecha->dateTime(), f->EdtConcepto->text(),
                f->JvCalcEdtImporte->value(), c))
            break;
        MsjInfo(QStringLiteral("VEP creado exitosamente."));
        f->JvCalcEdtImporte->setValue(0);
    }
    delete f;
    if (enterComoTab)
        ActivarEnterComoTab();
    else
        DesactivarEnterComoTab();
}
