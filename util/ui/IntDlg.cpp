#include "IntDlg.h"

#include "DlgComun.h"
#include "qmkAppMessage.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace {

// QSpinBox holds an int only; the 64-bit counters (document numbers, ids) need the full range.
class SpinEntero : public QAbstractSpinBox {
public:
    SpinEntero(qint64 minimo, qint64 maximo, QWidget* padre)
        : QAbstractSpinBox(padre)
        , m_minimo(minimo)
        , m_maximo(maximo)
    {
        setAlignment(Qt::AlignRight);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            bool ok = false;
            const qint64 v = t.trimmed().toLongLong(&ok);
            if (ok)
                m_valor = v;
        });
    }

    qint64 valor() const { return m_valor; }
    void fijarValor(qint64 v)
    {
        m_valor = qBound(m_minimo, v, m_maximo);
        lineEdit()->setText(QString::number(m_valor));
    }

    void stepBy(int pasos) override
    {
        const qint64 v = m_valor;
        if (pasos > 0)
            fijarValor(v > m_maximo - pasos ? m_maximo : v + pasos);
        else
            fijarValor(v < m_minimo - pasos ? m_minimo : v + pasos);
        selectAll();
    }

    QValidator::State validate(QString& texto, int&) const override
    {
        const QString t = texto.trimmed();
        if (t.isEmpty() || (t == QLatin1String("-") && m_minimo < 0))
            return QValidator::Intermediate;
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        return ok && v >= m_minimo && v <= m_maximo ? QValidator::Acceptable : QValidator::Invalid;
    }

    void fixup(QString& texto) const override { texto = QString::number(m_valor); }

protected:
    StepEnabled stepEnabled() const override
    {
        StepEnabled r = StepNone;
        if (m_valor < m_maximo)
            r |= StepUpEnabled;
        if (m_valor > m_minimo)
            r |= StepDownEnabled;
        return r;
    }

private:
    qint64 m_minimo;
    qint64 m_maximo;
    qint64 m_valor = 0;
};

class TFrmIntDlg : public DialogoBase {
public:
    TFrmIntDlg(qint64 minimo, qint64 maximo)
        : DialogoBase(PropietarioDialogo(), true)
    {
        setWindowTitle(QStringLiteral("Titulo"));
        JvSpnEditCant = new SpinEntero(minimo, maximo, this);
        JvSpnEditCant->setObjectName(QStringLiteral("JvSpnEditCant"));
        m_cuerpo->addWidget(JvSpnEditCant);
        m_cuerpo->addLayout(m_filaBotones);
        setMinimumWidth(300);
        // Other windows that open on top (notices, the calendar) must not hide the question.
        TimerFront = new QTimer(this);
        TimerFront->setInterval(4000);
        connect(TimerFront, &QTimer::timeout, this, &TFrmIntDlg::alFrente);
    }

    SpinEntero* JvSpnEditCant;
    QTimer* TimerFront;

protected:
    void showEvent(QShowEvent* evento) override
    {
        DialogoBase::showEvent(evento);
        alFrente();
        TimerFront->start();
        JvSpnEditCant->setFocus();
        JvSpnEditCant->selectAll();
    }

private:
    void alFrente()
    {
        raise();
        activateWindow();
    }
};

int abrir(const QString& titulo, qint64& valor, qint64 minimo, qint64 maximo)
{
    GuardaEnterComoTab enterComoTab(false);
    auto* f = new TFrmIntDlg(minimo, maximo);
    f->setWindowTitle(titulo);
    f->JvSpnEditCant->fijarValor(valor);
    return EjecutarYLiberar(f, [&](int resultado) {
        if (resultado == mrOk)
            valor = f->JvSpnEditCant->valor();
    });
}

} // namespace

int AbrirIntDlg(const QString& titulo, int& valor)
{
    qint64 v = valor;
    const int r = abrir(titulo, v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (r == mrOk)
        valor = static_cast<int>(v);
    return r;
}

int AbrirIntDlgInt64(const QString& titulo, qint64& valor)
{
    return abrir(titulo, valor, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}
