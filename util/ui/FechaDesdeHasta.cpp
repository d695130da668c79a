#include "FechaDesdeHasta.h"

#include "DlgComun.h"
#include "GanchosDialogos.h"
#include "TAppMsg.h"
#include "qmkAppMessage.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum Rango { Hoy, MesActual, AnoActual, Ult6Meses, Ult12Meses, SinFechas };

QDateEdit* nuevoPicker(QWidget* padre, const char* nombre)
{
    auto* p = new QDateEdit(padre);
    p->setObjectName(QLatin1String(nombre));
    p->setCalendarPopup(true);
    p->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A year typed digit by digit passes through 2, 20 and 202; below this they are not dates.
    p->setMinimumDate(fechaSinLimiteDesde());
    return p;
}

class TFrmFechasDesdeHasta : public DialogoBase {
public:
    TFrmFechasDesdeHasta()
        : DialogoBase(nullptr, true)
    {
        setWindowTitle(QStringLiteral("Fechas"));
        auto* rangos = new QGroupBox(this);
        auto* filaRangos = new QVBoxLayout(rangos);
        m_grupo = new QButtonGroup(this);
        const char* textos[] = { "[F5] &Hoy", "[F6] &Mes Actual", "[F7] &Año Actual", "[F8] &Ult.6 Meses",
            "[F9] &Ult.12 Meses", "[F12] Sin Período" };
        const char* nombres[] = { "RdoBtnHoy", "RdoBtnMesActual", "RdoBtnAnoActual", "RdoBtnUlt6Meses",
            "RdoBtnUlt12Meses", "RdoBtnSinFechas" };
        for (int i = 0; i <= SinFechas; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(textos[i]), rangos);
            r->setObjectName(QLatin1String(nombres[i]));
            m_grupo->addButton(r, i);
            filaRangos->addWidget(r);
            connect(r, &QRadioButton::clicked, this, [this, i] { aplicarRango(i); });
        }
        RdoBtnSinFechas = m_grupo->button(SinFechas);
        QFont negrita = RdoBtnSinFechas->font();
        negrita.setBold(true);
        RdoBtnSinFechas->setFont(negrita);

        auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
        auto* gPeriodo = new QGridLayout(periodo);
        DTPckFDesde = nuevoPicker(periodo, "DTPckFDesde");
        DTPckFHasta = nuevoPicker(periodo, "DTPckFHasta");
        m_lblDesde = new QLabel(QStringLiteral("Desde :"), periodo);
        m_lblHasta = new QLabel(QStringLiteral("Hasta :"), periodo);
        gPeriodo->addWidget(m_lblDesde, 0, 0);
        gPeriodo->addWidget(DTPckFDesde, 0, 1);
        gPeriodo->addWidget(m_lblHasta, 1, 0);
        gPeriodo->addWidget(DTPckFHasta, 1, 1);

        auto* mesAno = new QGroupBox(QStringLiteral("Período"), this);
        auto* gMesAno = new QGridLayout(mesAno);
        CmbxMes = new QComboBox(mesAno);
        CmbxMes->setObjectName(QStringLiteral("CmbxMes"));
        CmbxAno = new QComboBox(mesAno);
        CmbxAno->setObjectName(QStringLiteral("CmbxAno"));
        for (QComboBox* c : { CmbxMes, CmbxAno }) {
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setFocusPolicy(Qt::ClickFocus);
        }
        for (int anio = 2000; anio <= 2100; ++anio)
            CmbxAno->addItem(QString::number(anio));
        m_lblMes = new QLabel(QStringLiteral("Mes :"), mesAno);
        m_lblAno = new QLabel(QStringLiteral("Año :"), mesAno);
        gMesAno->addWidget(m_lblMes, 0, 0);
        gMesAno->addWidget(CmbxMes, 0, 1);
        gMesAno->addWidget(m_lblAno, 1, 0);
        gMesAno->addWidget(CmbxAno, 1, 1);

        auto* derecha = new QVBoxLayout;
        derecha->addWidget(periodo);
        derecha->addWidget(mesAno);
        auto* fila = new QHBoxLayout;
        fila->addWidget(rangos);
        fila->addLayout(derecha);
        m_cuerpo->addLayout(fila);
        m_cuerpo->addLayout(m_filaBotones);

        connect(CmbxMes, &QComboBox::currentTextChanged, this, &TFrmFechasDesdeHasta::cambioMes);
        connect(CmbxAno, &QComboBox::currentTextChanged, this, &TFrmFechasDesdeHasta::cambioAno);
    }

    void preparar(const QDate& desde, const QDate& hasta)
    {
        AjustarFormASkin(this, GanchosDialogos::SkinEntidadActiva());
        const QDate hoy = GanchosDialogos::FechaServidor();
        QSignalBlocker b1(CmbxMes), b2(CmbxAno);
        CmbxMes->clear();
        for (int mes = 1; mes <= 12; ++mes)
            CmbxMes->addItem(NombreMes(QDate(2000, mes, 1)));
        DTPckFDesde->setDate(EsFechaNula(desde) ? hoy : desde);
        DTPckFHasta->setDate(EsFechaNula(hasta) ? hoy : hasta);
        CmbxMes->setCurrentIndex(hoy.month() - 1);
        CmbxAno->setEditText(QString::number(hoy.year()));
    }

    bool sinPeriodo() const { return RdoBtnSinFechas->isChecked(); }

    QDateEdit* DTPckFDesde;
    QDateEdit* DTPckFHasta;
    QComboBox* CmbxMes;
    QComboBox* CmbxAno;
    QAbstractButton* RdoBtnSinFechas;

protected:
    bool validar() override
    {
        if (DTPckFHasta->date() >= DTPckFDesde->date())
            return true;
        MsjError(QStringLiteral("La fecha \"Desde\" no puede ser superior a la fecha \"Hasta\"."));
        DTPckFDesde->setFocus();
        return false;
    }

    void showEvent(QShowEvent* evento) override
    {
        DialogoBase::showEvent(evento);
        DTPckFDesde->setFocus();
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        static const int teclas[]
            = { Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F12 };
        if (evento->modifiers() == Qt::NoModifier) {
            for (int i = 0; i <= SinFechas; ++i) {
                if (evento->key() == teclas[i]) {
                    m_grupo->button(i)->setChecked(true);
                    aplicarRango(i);
                    return;
                }
            }
        }
        DialogoBase::keyPressEvent(evento);
    }

private:
    void aplicarRango(int rango)
    {
        const QDate hoy = GanchosDialogos::FechaServidor();
        QDate desde, hasta;
        switch (rango) {
        case Hoy:
            desde = hasta = hoy;
            break;
        case MesActual:
            desde = PrimerDiaDelMes(hoy);
            hasta = UltimoDiaDelMes(hoy);
            break;
        case AnoActual:
            desde = PrimerDiaDelAnio(hoy);
            hasta = UltimoDiaDelAnio(hoy);
            break;
        case Ult6Meses:
            desde = RestarMeses(6, hoy);
            hasta = SumarMeses(6, desde);
            break;
        case Ult12Meses:
            desde = RestarAnios(1, hoy);
            hasta = SumarAnios(1, desde);
            break;
        default:
            break;
        }
        if (desde.isValid()) {
            DTPckFDesde->setDate(desde);
            DTPckFHasta->setDate(hasta);
        }
        habilitarPeriodo();
    }

    void habilitarPeriodo()
    {
        const bool con = !sinPeriodo();
        for (QWidget* w : std::initializer_list<QWidget*> {
                 CmbxMes, CmbxAno, DTPckFDesde, DTPckFHasta, m_lblMes, m_lblAno, m_lblDesde, m_lblHasta })
            w->setEnabled(con);
    }

    // A text that is not a month name, or a year out of the pickers' range, changes nothing.
    void cambioMes(const QString& texto)
    {
        const int mes = CmbxMes->findText(texto.trimmed(), Qt::MatchFixedString) + 1;
        if (texto.isEmpty() || mes < 1)
            return;
        fijarMes(QDate(DTPckFDesde->date().year(), mes, 1));
    }

    void cambioAno(const QString& texto)
    {
        bool ok = false;
        const int anio = texto.trimmed().toInt(&ok);
        if (texto.isEmpty() || !ok)
            return;
        const QDate primero(anio, DTPckFDesde->date().month(), 1);
        if (!primero.isValid() || primero < DTPckFDesde->minimumDate()
            || primero > DTPckFDesde->maximumDate())
            return;
        fijarMes(primero);
    }

    void fijarMes(const QDate& primero)
    {
        DTPckFDesde->setDate(primero);
        DTPckFHasta->setDate(UltimoDiaDelMes(primero));
        habilitarPeriodo();
    }

    QButtonGroup* m_grupo;
    QLabel* m_lblDesde;
    QLabel* m_lblHasta;
    QLabel* m_lblMes;
    QLabel* m_lblAno;
};

} // namespace

int AbrirFechaDesdeHasta(const QString& titulo, QDate& desde, QDate& hasta)
{
    GuardaEnterComoTab enterComoTab(true);
    auto* f = new TFrmFechasDesdeHasta;
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    f->preparar(desde, hasta);
    CentrarEnVentanaPrincipal(f);
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado == mrOk) {
            desde = f->DTPckFDesde->date();
            hasta = f->DTPckFHasta->date();
        }
        if (f->sinPeriodo()) {
            desde = fechaSinLimiteDesde();
            hasta = fechaSinLimiteHasta();
        }
    });
}
