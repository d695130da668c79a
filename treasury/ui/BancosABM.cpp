/*
 * Edits the table of bank institutions and doubles as a picker of a bank code. The form fills in
 * the generic simple-table editor with fields, columns and a few overrides. AbrirBancosABM runs it
 * modally and reads the chosen code from the current row.
 */
#include "BancosABM.h"

#include "DtModBancos.h"
#include "TablaSimpleABM.h"
#include "TablasSimples.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>

namespace {

class TFrmBancosABM : public TFrmTablaSimpleABM {
public:
    TFrmBancosABM()
        : TFrmTablaSimpleABM(CreaModeloEntidadesBancarias(nullptr), QStringLiteral("Id_EntidadBancaria"),
            true, [this] { return IdUltimaAltaTablaSimple(modelo()); })
    {
        setObjectName(QStringLiteral("FrmBancosABM"));
        setWindowTitle(QStringLiteral("ABM de Bancos"));
        setBorradoFisico(true);
        m_codigo = agregarCampo(QStringLiteral("Código :"), QStringLiteral("CodigoEntidad"), 10);
        agregarCampo(QStringLiteral("Nombre :"), QStringLiteral("NombreEntidad"), 80);
        agregarCheck(QStringLiteral("Activo"), QStringLiteral("Activo"));
        // setText() moves the cursor to the end, so its position is kept and put back; otherwise
        // typing in the middle of a code would jump. It does not emit textEdited, so the handler
        // does not call itself.
        connect(m_codigo, &QLineEdit::textEdited, m_codigo, [this](const QString& t) {
            const int cursor = m_codigo->cursorPosition();
            m_codigo->setText(t.toUpper());
            m_codigo->setCursorPosition(cursor);
        });
        mostrarColumna(QStringLiteral("CodigoEntidad"), QStringLiteral("Código"), 100);
        mostrarColumna(QStringLiteral("NombreEntidad"), QStringLiteral("Nombre"), 300);
        mostrarColumnaSiNo(QStringLiteral("Activo"), QStringLiteral("Activo"), 60);
        // In this editor a double click on a row chooses it, as OK does.
        connect(grilla(), &QTableView::doubleClicked, this, [this] {
            // Ignored during an edit, so a double click cannot close the form halfway through one.
            if (!editando())
                botonAceptar()->click();
        });
        resize(560, 480);
    }

protected:
    void prepararGrabacion(int fila) override { PreparaEntidadBancariaParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar Banco : ")
            + modelo()->record(filaModelo()).value(QStringLiteral("CodigoEntidad")).toString().trimmed();
    }
    // A new bank starts out active unless the user clears the check.
    void alAgregarFila(int fila) override
    {
        modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QStringLiteral("Activo"))), true);
    }

public:
    // Without a current row the code is empty, so OK on an empty table hands back an empty string.
    QString codigoActual() const
    {
        const int fila = filaModelo();
        return fila < 0 ? QString()
                        : modelo()->record(fila).value(QStringLiteral("CodigoEntidad")).toString().trimmed();
    }

private:
    QLineEdit* m_codigo;
};

} // namespace

int AbrirBancosABM(QString& Codigo)
{
    TFrmBancosABM form;
    const bool ok = form.exec() == QDialog::Accepted;
    // The form is a local that outlives exec(), so its model and current row can still be read
    // after it closes.
    Codigo = ok ? form.codigoActual() : QString();
    return ok ? mrOk : mrCancel;
}
