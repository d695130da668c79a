#include "FactDlgLotesPartidas.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace {

class TFrmFactDlgLotesPartidas : public DialogoBase {
public:
    TFrmFactDlgLotesPartidas()
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmFactDlgLotesPartidas"));
        setWindowTitle(QStringLiteral("Lotes y partidas"));
        auto* f = new QFormLayout;
        cxTxtLote = texto(QStringLiteral("cxTxtLote"));
        // A month's expiry starts one month ahead (the month's last day when it is shorter).
        const QDate vence = SumarMeses(1, QDate::currentDate());
        FVtoLote = fecha(QStringLiteral("cxDtEdtFVtoLote"), vence);
        cxTxtPartida = texto(QStringLiteral("cxTxtPartida"));
        FVtoPartida = fecha(QStringLiteral("cxDtEdtFVtoPartida"), vence);
        f->addRow(QStringLiteral("Lote :"), cxTxtLote);
        f->addRow(QStringLiteral("Vencimiento Lote :"), FVtoLote);
        f->addRow(QStringLiteral("Alta de Partida :"), cxTxtPartida);
        f->addRow(QStringLiteral("Vencimiento Partida :"), FVtoPartida);
        m_cuerpo->addLayout(f);
        m_cuerpo->addLayout(m_filaBotones);
        BotonesAlFinal(this);
        AplicarSkinEntidad(this);
        setMinimumWidth(360);
    }

    QLineEdit* cxTxtLote;
    QDateEdit* FVtoLote;
    QLineEdit* cxTxtPartida;
    QDateEdit* FVtoPartida;

protected:
    bool validar() override
    {
        if (cxTxtLote->text().trimmed().isEmpty() && cxTxtPartida->text().trimmed().isEmpty()) {
            MsjError(QStringLiteral("Debe establecer algun dato."));
            cxTxtLote->setFocus();
            return false;
        }
        return true;
    }

private:
    QLineEdit* texto(const QString& nombre)
    {
        auto* t = new QLineEdit(this);
        t->setObjectName(nombre);
        t->setMaxLength(60);
        // Lotes and batches are written in upper case.
        connect(t, &QLineEdit::textEdited, t, [t](const QString& s) {
            const QString mayus = s.toUpper();
            if (mayus != s) {
                const int cursor = t->cursorPosition();
                t->setText(mayus);
                t->setCursorPosition(cursor);
            }
        });
        return t;
    }
    QDateEdit* fecha(const QString& nombre, const QDate& inicial)
    {
        auto* d = new QDateEdit(inicial, this);
        d->setObjectName(nombre);
        d->setDisplayFormat(QStringLiteral("MM/yy"));
        d->setCalendarPopup(true);
        return d;
    }
};

} // namespace

bool AbrirFactDlgLotesPartidas(
    const QString& titulo, QString& lote, QDate& fVtoLote, QString& partida, QDate& fVtoPartida)
{
    auto* f = new TFrmFactDlgLotesPartidas;
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    if (!lote.isEmpty())
        f->cxTxtLote->setText(lote.toUpper());
    if (fVtoLote.isValid() && !EsFechaNula(fVtoLote))
        f->FVtoLote->setDate(fVtoLote);
    if (!partida.isEmpty())
        f->cxTxtPartida->setText(partida.toUpper());
    if (fVtoPartida.isValid() && !EsFechaNula(fVtoPartida))
        f->FVtoPartida->setDate(fVtoPartida);
    f->cxTxtLote->setFocus();
    bool ok = false;
    EjecutarYLiberar(f, [&](int resultado) {
        if (resultado != mrOk)
            return;
        ok = true;
        lote = f->cxTxtLote->text().trimmed();
        fVtoLote = f->FVtoLote->date();
        partida = f->cxTxtPartida->text().trimmed();
        fVtoPartida = f->FVtoPartida->date();
    });
    return ok;
}
