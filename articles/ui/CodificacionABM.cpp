/*
 * Runs the dialog that maintains the automatic-code rows. AbrirCodificacionABM() builds the form
 * on the stack, and the base form supplies the grid and the edit panel that the overrides here
 * adapt. Two lookup queries are filled before the boxes that use them are made. The chosen object
 * decides whether the set controls are visible, and its name is copied into the row beside its id.
 */
#include "CodificacionABM.h"

#include "Codificacion.h"
#include "TablaSimpleABM.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

class TFrmCodificacionABM : public TFrmTablaSimpleABM {
public:
    // The id lambda reads modelo(), so it can run only after the base has stored the model it is
    // given here.
    TFrmCodificacionABM()
        : TFrmTablaSimpleABM(CreaModeloCodificacion(nullptr), QStringLiteral("Id_Codificacion"), true,
            [this] { return IdUltimaCodificacion(modelo()); })
        , m_objetos(new QSqlQueryModel(this))
        , m_conjuntos(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmCodificacionABM"));
        setWindowTitle(QStringLiteral("Configurar Codificación"));
        AbrirObjetosCodificacion(m_objetos);
        AbrirConjuntosCodificacion(m_conjuntos);

        m_objeto = agregarCombo(QStringLiteral("Objeto :"), QStringLiteral("Id_Objeto"), m_objetos, 0, 1);
        m_conjunto = agregarCombo(QStringLiteral("Conjunto :"), QStringLiteral("Id_ConjuntoArt"), m_conjuntos, 0, 1);
        m_prefijo = agregarCampo(QStringLiteral("Prefijo :"), QStringLiteral("Prefijo"), 5);
        auto* recordatorio = new QLabel(QStringLiteral("@CS = Código de Sucursal Activa"), panel());
        // Grid rows count from 0, so with one field per row, row 2 is the prefix line, the third
        // one added. A field inserted above it would mean changing this number.
        gridPanel()->addWidget(recordatorio, 2, 2);
        agregarCheck(QStringLiteral("Completar espacios"), QStringLiteral("CompletaCharRelleno"));
        agregarCampo(QStringLiteral("Carácter de relleno :"), QStringLiteral("CharRelleno"), 1);
        agregarEntero(QStringLiteral("Largo Total :"), QStringLiteral("LargoTotal"), 1, 255);
        agregarNumero(QStringLiteral("Próx.Número Código :"), QStringLiteral("ProxNroCodigo"), 0, 0, 999999999999.0);
        // The box and its label are kept together so that mostrarConjunto() hides both. buddyDe()
        // can return null, hence the test.
        for (QWidget* w : { static_cast<QWidget*>(m_conjunto), buddyDe(m_conjunto) })
            if (w)
                m_controlesConjunto << w;

        mostrarColumna(QStringLiteral("Objeto"), QStringLiteral("Objeto"), 200);
        mostrarColumna(QStringLiteral("Prefijo"), QStringLiteral("Prefijo"), 80);
        mostrarColumna(QStringLiteral("ProxNroCodigo"), QStringLiteral("Prox.Nro."), 100);

        // setText() does not emit textEdited, so the handler does not call itself. It does move
        // the cursor to the end, which would disturb typing in the middle of the prefix, so the
        // position is put back.
        connect(m_prefijo, &QLineEdit::textEdited, m_prefijo, [this](const QString& t) {
            const int cursor = m_prefijo->cursorPosition();
            m_prefijo->setText(t.toUpper());
            m_prefijo->setCursorPosition(cursor);
        });
        // activated comes from a choice by the user, not from a change made in code, so moving
        // between rows does not rewrite the object's name.
        connect(m_objeto, &QComboBox::activated, this, [this] { elegirObjeto(); });
        connect(m_conjunto, &QComboBox::activated, this, [this] { elegirObjeto(); });
        mostrarConjunto();
        resize(560, 520);
    }

protected:
    // The test for a repeated object runs for new rows only. When it fails, the message names the
    // object and false is returned.
    bool puedeGrabar(bool nueva) override
    {
        if (!nueva)
            return true;
        const int objeto = valorCampo(QStringLiteral("Id_Objeto")).toInt();
        if (!ExisteCodificacionObjeto(objeto))
            return true;
        MsjError(kYaExisteCodificacion + nombreObjeto(objeto));
        return false;
    }
    // The name is derived again from Id_Objeto just before the row is written, so the two agree
    // even when elegirObjeto() has not run for this row.
    void prepararGrabacion(int fila) override
    {
        modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QStringLiteral("Objeto"))),
            nombreObjeto(modelo()->data(modelo()->index(fila, modelo()->fieldIndex(QStringLiteral("Id_Objeto")))).toInt()));
        PreparaCodificacionParaGrabar(modelo(), fila);
    }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar la codificación para ")
            + modelo()->record(filaModelo()).value(QStringLiteral("Objeto")).toString();
    }
    // The defaults go straight into the model. Id_ConjuntoArt gets an explicit 0, so a row for an
    // object without sets holds a number and not a null.
    void alAgregarFila(int fila) override
    {
        const auto poner = [&](const char* campo, const QVariant& valor) {
            modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QLatin1String(campo))), valor);
        };
        poner("LargoTotal", 10);
        poner("CharRelleno", QStringLiteral("0"));
        poner("CompletaCharRelleno", 0);
        poner("Id_ConjuntoArt", 0);
        poner("ProxNroCodigo", 1);
        poner("Estado", 20);
    }
    // Both hooks recompute the set's visibility, since the object on display may be another one
    // after either of them.
    void alCambiarFila(int) override { mostrarConjunto(); }
    void alHabilitarEdicion(bool) override { mostrarConjunto(); }
    QWidget* focoNuevo() const override { return m_objeto; }
    QWidget* focoEdita() const override { return m_objeto; }

private:
    // Finds the label through its buddy link, so a label without that link is not found and the
    // result is null.
    QWidget* buddyDe(QWidget* campo) const
    {
        for (QLabel* l : panel()->findChildren<QLabel*>())
            if (l->buddy() == campo)
                return l;
        return nullptr;
    }

    // Looks the id up in column 0 of the objects query and returns column 1. An id that is not
    // listed gives an empty string.
    QString nombreObjeto(int id) const
    {
        for (int f = 0; f < m_objetos->rowCount(); ++f)
            if (m_objetos->data(m_objetos->index(f, 0)).toInt() == id)
                return m_objetos->data(m_objetos->index(f, 1)).toString();
        return QString();
    }

    void elegirObjeto()
    {
        // The grid column and the delete question read this text field, not the id, so it has to
        // follow the box.
        setValorCampo(QStringLiteral("Objeto"), nombreObjeto(m_objeto->clave().toInt()));
        mostrarConjunto();
    }

    // The set applies to articles only.
    void mostrarConjunto()
    {
        // Hiding the controls does not change the set stored in the row.
        const bool articulos = m_objeto->clave().toInt() == kObjetoArticulos;
        for (QWidget* w : m_controlesConjunto)
            w->setVisible(articulos);
    }

    QSqlQueryModel* m_objetos;
    QSqlQueryModel* m_conjuntos;
    TComboClave* m_objeto;
    TComboClave* m_conjunto;
    QLineEdit* m_prefijo;
    QList<QWidget*> m_controlesConjunto;
};

} // namespace

int AbrirCodificacionABM()
{
    // Declared before the form, so it is destroyed after it and covers the whole of exec().
    GuardaEnterComoTab enterComoTab(false);
    TFrmCodificacionABM form;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
