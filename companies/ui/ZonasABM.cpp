#include "ZonasABM.h"

#include "TablaSimpleABM.h"
#include "TablasSimples.h"
#include "Zonas.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

class TFrmZonasABM : public TFrmTablaSimpleABM {
public:
    explicit TFrmZonasABM(bool modoABM)
        : TFrmTablaSimpleABM(CreaModeloZonas(nullptr), QStringLiteral("Id_Zona"), modoABM,
            [this] { return IdUltimaAltaTablaSimple(modelo()); })
    {
        setWindowTitle(modoABM ? QStringLiteral("ABM de Zonas") : QStringLiteral("Seleccione la Zona"));
        m_codigo = agregarCampo(QStringLiteral("Código :"), QStringLiteral("Codigo"), 10);
        agregarCampo(QStringLiteral("Descripción :"), QStringLiteral("Descripcion"), 40);
        connect(m_codigo, &QLineEdit::textEdited, m_codigo, [this](const QString& t) {
            const int cursor = m_codigo->cursorPosition();
            m_codigo->setText(t.toUpper());
            m_codigo->setCursorPosition(cursor);
        });
        mostrarColumna(QStringLiteral("Codigo"), QStringLiteral("Código"), 100);
        mostrarColumna(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 280);
    }

protected:
    bool puedeGrabar(bool nueva) override
    {
        const QString codigo = m_codigo->text().trimmed().toUpper();
        if (!nueva || !ExisteCodigoZona(codigo))
            return true;
        MsjInfo(QStringLiteral("Código \"") + codigo + QStringLiteral("\" Existente."));
        return false;
    }
    void prepararGrabacion(int fila) override { PreparaZonaParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar zona : ")
            + modelo()->record(filaModelo()).value(QStringLiteral("Codigo")).toString().trimmed();
    }

private:
    QLineEdit* m_codigo;
};

} // namespace

int AbrirZonasABM(bool ModoABM, int& IdZona)
{
    GuardaEnterComoTab enterComoTab(false);
    TFrmZonasABM form(ModoABM);
    form.ubicar(IdZona);
    const int resultado = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    if (resultado == mrOk)
        IdZona = int(form.idActual());
    return resultado;
}
