#include "DlgPeriodo.h"

#include "DlgComun.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

class TFrmDlgPeriodo : public DialogoBase {
public:
    TFrmDlgPeriodo()
        : DialogoBase(nullptr, true, QStringLiteral("&Aceptar[F2]"))
    {
        setWindowTitle(QStringLiteral("Seleccione un Periodo"));
        CmbxMes = new QComboBox(this);
        CmbxMes->setObjectName(QStringLiteral("CmbxMes"));
        CmbxAno = new QComboBox(this);
        CmbxAno->setObjectName(QStringLiteral("CmbxAno"));
        for (QComboBox* c : { CmbxMes, CmbxAno }) {
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
        }
        for (int mes = 1; mes <= 12; ++mes)
            CmbxMes->addItem(NombreMes(QDate(2000, mes, 1)));
        for (int anio = 1980; anio <= 2020; ++anio)
            CmbxAno->addItem(QString::number(anio));
        cxChkBx1erQ = new QCheckBox(QStringLiteral("Primer Quincena"), this);
        cxChkBx1erQ->setObjectName(QStringLiteral("cxChkBx1erQ"));
        cxChkBx2daQ = new QCheckBox(QStringLiteral("Segunda Quincena"), this);
        cxChkBx2daQ->setObjectName(QStringLiteral("cxChkBx2daQ"));
        auto* campos = new QFormLayout;
        campos->addRow(QStringLiteral("Mes :"), CmbxMes);
        campos->addRow(QStringLiteral("Año :"), CmbxAno);
        campos->addRow(QString(), cxChkBx1erQ);
        campos->addRow(QString(), cxChkBx2daQ);
        m_cuerpo->addLayout(campos);
        m_cuerpo->addLayout(m_filaBotones);
        setMinimumWidth(300);
    }

    void fijarPeriodo(const QDate& desde)
    {
        FPerDesde = desde;
        if (!desde.isValid())
            return;
        CmbxMes->setCurrentIndex(desde.month() - 1);
        CmbxAno->setEditText(QString::number(desde.year()));
    }

    // The period read from the combos; false when the month is not one of the names or the year
    // not a year.
    bool periodo(QDate& primero) const
    {
        const int mes = CmbxMes->findText(CmbxMes->currentText().trimmed(), Qt::MatchFixedString) + 1;
        bool ok = false;
        const int anio = CmbxAno->currentText().trimmed().toInt(&ok);
        primero = QDate(ok ? anio : 0, qMax(mes, 1), 1);
        return mes >= 1 && ok && primero.isValid();
    }

    QComboBox* CmbxMes;
    QComboBox* CmbxAno;
    QCheckBox* cxChkBx1erQ;
    QCheckBox* cxChkBx2daQ;
    QDate FPerDesde;

protected:
    bool validar() override
    {
        QDate primero;
        if (periodo(primero))
            return true;
        MsjError(QStringLiteral("El período ingresado es Incorrecto."));
        CmbxMes->setFocus();
        return false;
    }
};

} // namespace

int AbrirDlgPeriodo(const QString& titulo, QString& nombre, QDate& desde, QDate& hasta)
{
    GuardaEnterComoTab enterComoTab(true);
    nombre.clear();
    auto* f = new TFrmDlgPeriodo;
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    f->fijarPeriodo(desde);
    CentrarEnVentanaPrincipal(f);
    return EjecutarYLiberar(f, [&](int resultado) {
        QDate primero;
        if (resultado != mrOk || !f->periodo(primero))
            return;
        nombre = primero.toString(QStringLiteral("MM/yyyy"));
        desde = primero;
        hasta = UltimoDiaDelMes(primero);
        const bool primera = f->cxChkBx1erQ->isChecked();
        const bool segunda = f->cxChkBx2daQ->isChecked();
        if (primera && !segunda) {
            hasta = QDate(primero.year(), primero.month(), 15);
            nombre += QStringLiteral(" 1er.Quincena");
        } else if (segunda && !primera) {
            desde = QDate(primero.year(), primero.month(), 16);
            nombre += QStringLiteral(" 2da.Quincena");
        }
    });
}
