/*
 * Asks for a document number under one of the own points of sale. The constructor settles the
 * starting point of sale, fills the list and proposes a number; choosing another point of sale
 * replaces the proposal. validar strips the leading zeros in the box itself, so the text read
 * after OK is already normalised. The id is tracked apart from the list, because the list shows
 * only the numbers.
 */
#include "DlgNroCompLegalPtsVtas.h"

#include "DialogosComprobantes.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModComprobantesListas.h"
#include "DtModComprobantesNumeracion.h"
#include "FiltroTeclas.h"
#include "ZtWinReg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

// "00012" gives "12"; a number of zeros only keeps one.
QString QuitaCerosIzquierda(const QString& numero)
{
    int i = 0;
    // Stops before the last character: "000" gives "0", and an empty text skips the loop and stays
    // empty.
    while (i < numero.size() - 1 && numero.at(i) == u'0')
        ++i;
    return numero.mid(i);
}

class TFrmDlgNroCompLegalPtsVtas : public DialogoBase {
public:
    TFrmDlgNroCompLegalPtsVtas(
        const QString& titulo, bool seleccionable, quint8 tipo, const QString& numero, int idPtoVta)
        : DialogoBase(PropietarioDialogo(), false)
        , m_tipo(tipo)
        , m_idPtoVta(idPtoVta != 0 ? idPtoVta : GetIdPtoVtaDefault())
    {
        setObjectName(QStringLiteral("FrmDlgNroCompLegalPtsVtas"));
        m_cuerpo->addLayout(m_filaBotones);
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Número Comprobante") : titulo);
        AplicarSkinEntidad(this);
        m_ptosVta = new QSqlQueryModel(this);
        auto* fila = new QHBoxLayout;
        m_cuerpo->insertLayout(0, fila);
        m_lista = new QComboBox(this);
        m_lista->setObjectName(QStringLiteral("CboPtoVta"));
        // Shown while no row is selected; nroPtoVta() returns the same text in that case, so the
        // two must agree.
        m_lista->setPlaceholderText(QStringLiteral("0001"));
        m_lista->setMinimumWidth(80);
        // The query has to be open before the list is filled and the id searched. An id that is
        // not among the rows gives -1 and leaves the list without a selection.
        AbrirNrosPuntosDeVentas(m_ptosVta);
        LlenarCombo(m_lista, m_ptosVta, QStringLiteral("NroPtoVta"));
        m_lista->setCurrentIndex(FilaDeValor(m_ptosVta, QStringLiteral("Id_PtoVta"), m_idPtoVta));
        m_lista->setEnabled(seleccionable);
        m_numero = new QLineEdit(this);
        m_numero->setObjectName(QStringLiteral("EdtNumero"));
        m_numero->setMaxLength(8);
        m_numero->setMinimumWidth(120);
        FiltrarTeclas(m_numero, TCaracteresPermitidos::DigitosYMayusculas);
        // With kind 0 the caller's number is used, in capitals to match the characters the box
        // accepts, or "1" when it is empty.
        m_numero->setText(tipo != 0 ? GetProxNroLegalPtoVtaTipo(m_idPtoVta, tipo)
                                    : (numero.isEmpty() ? QStringLiteral("1") : numero.toUpper()));
        fila->addWidget(m_lista);
        fila->addWidget(new QLabel(QStringLiteral("-"), this));
        fila->addWidget(m_numero);
        // activated is emitted only when the user picks an entry, so selecting the starting row
        // from code does not recalculate the number.
        connect(m_lista, &QComboBox::activated, this, [this](int f) { elegirPtoVta(f); });
        BotonesAlFinal(this);
    }

    int idPtoVta() const { return m_idPtoVta; }
    QString nroPtoVta() const
    {
        return m_lista->currentIndex() < 0 ? QStringLiteral("0001") : m_lista->currentText();
    }
    QString numero() const { return m_numero->text(); }

protected:
    bool validar() override
    {
        if (m_numero->text().isEmpty()) {
            MsjInfo(QStringLiteral("Debe completar Número de comprobante."));
            m_numero->setFocus();
            return false;
        }
        m_numero->setText(QuitaCerosIzquierda(m_numero->text()));
        return true;
    }

private:
    // Takes the id from the model row with the same index as the list entry and overwrites
    // whatever number was in the box.
    void elegirPtoVta(int fila)
    {
        if (fila < 0)
            return;
        const QSqlRecord r = m_ptosVta->record(fila);
        m_idPtoVta = r.value(QStringLiteral("Id_PtoVta")).toInt();
        // This setting in the ini file decides whether the next number is looked up by the point
        // of sale's number or by its id.
        m_numero->setText(LeerIniSI(SeccionIni(), QStringLiteral("EsPelvar"))
                ? GetProxNroLegalNroPtoVtaTipo(r.value(QStringLiteral("NroPtoVta")).toString(), m_tipo)
                : GetProxNroLegalPtoVtaTipo(m_idPtoVta, m_tipo));
    }

    quint8 m_tipo;
    // Starts as the requested or default id and follows each choice in the list.
    int m_idPtoVta;
    QSqlQueryModel* m_ptosVta;
    QComboBox* m_lista;
    QLineEdit* m_numero;
};

} // namespace

bool AbrirDlgNroCompLegalPtsVtas(const QString& Titulo, bool PtoVtaSeleccionable, quint8 Tipo,
    QString& Numero, QString& NroPtoVta, int& IdPtoVta)
{
    auto* dlg = new TFrmDlgNroCompLegalPtsVtas(Titulo, PtoVtaSeleccionable, Tipo, Numero, IdPtoVta);
    CentrarEnVentanaPrincipal(dlg);
    // On Cancel none of the three output values changes.
    return EjecutarYLiberar(dlg, [&](int r) {
        if (r != mrOk)
            return;
        IdPtoVta = dlg->idPtoVta();
        NroPtoVta = dlg->nroPtoVta();
        Numero = dlg->numero();
    }) == mrOk;
}
