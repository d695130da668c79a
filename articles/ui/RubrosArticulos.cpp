/*
 * Asks for article categories as a text of numbers and ranges and returns it both as entered and
 * expanded. The range box holds the whole answer: picking a set adds to it, the category browser
 * replaces it, and VerificaRangoRubros must approve it before the dialog closes with OK.
 * AbrirRubrosDeArticulos runs the dialog and leaves both results empty on cancel.
 */
#include "RubrosArticulos.h"

#include "ArticulosRubros.h"
#include "ArticulosRubrosMuestra.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"
#include "qmkRConj.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

class TFrmRubrosArticulos : public QDialog {
public:
    TFrmRubrosArticulos()
        : m_conjuntos(new QSqlQueryModel(this))
        , m_combo(new QComboBox(this))
        , m_rango(new QLineEdit(this))
    {
        setObjectName(QStringLiteral("FrmRubrosArticulos"));
        setWindowTitle(QStringLiteral("Rubros"));
        // The query has to run before the column lookup below, because the model's record has no
        // fields until then and indexOf would answer -1.
        AbrirConjuntosActivos(m_conjuntos);
        m_combo->setObjectName(QStringLiteral("CmbConjuntos"));
        m_combo->setModel(m_conjuntos);
        m_combo->setModelColumn(m_conjuntos->record().indexOf(QStringLiteral("CodNom")));
        // No set is preselected, so the placeholder shows and the range box keeps its initial text
        // until the user picks one.
        m_combo->setCurrentIndex(-1);
        m_combo->setPlaceholderText(QStringLiteral("Conjuntos"));
        m_rango->setObjectName(QStringLiteral("EdtRubros"));
        m_rango->setMaxLength(255);
        m_rango->setToolTip(QStringLiteral("Ingrese Como ejemplo 1-10,5,7-2000 "));
        m_rango->setPlaceholderText(QStringLiteral("1-10,5,7-2000"));
        // Restricts typing to digits, commas and hyphens but not their arrangement: "5--,3" can be
        // typed, and it is aceptarRango that judges the text.
        m_rango->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), m_rango));
        m_rango->setText(GetRubrosPermitidos());
        auto* rubros = new QPushButton(QStringLiteral("&Rubros"), this);
        rubros->setObjectName(QStringLiteral("BtnRubros"));
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar [F2]"), this);
        aceptar->setObjectName(QStringLiteral("BtnAceptar"));
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        // With auto-default off, a focused button does not take Enter as a click; the key goes on
        // to keyPressEvent, which drops it.
        for (QPushButton* b : { rubros, aceptar, cancelar })
            b->setAutoDefault(false);

        auto* grupo = new QGroupBox(QStringLiteral("Seleccione los Rubros entre 0-2047"), this);
        auto* g = new QVBoxLayout(grupo);
        auto* fila = new QHBoxLayout;
        auto* etiqueta = new QLabel(QStringLiteral("Conjunto :"), grupo);
        etiqueta->setBuddy(m_combo);
        fila->addWidget(etiqueta);
        fila->addWidget(m_combo, 1);
        g->addLayout(fila);
        auto* filaRango = new QHBoxLayout;
        filaRango->addWidget(m_rango, 1);
        filaRango->addWidget(rubros);
        g->addLayout(filaRango);
        auto* botones = new QHBoxLayout;
        botones->addStretch(1);
        botones->addWidget(aceptar);
        botones->addWidget(cancelar);
        auto* principal = new QVBoxLayout(this);
        principal->addWidget(grupo);
        principal->addLayout(botones);
        setTabOrder(m_rango, rubros);
        setTabOrder(rubros, m_combo);
        setTabOrder(m_combo, aceptar);
        setTabOrder(aceptar, cancelar);

        // The activated signal comes just from the user's choice, not from the index set above,
        // and also when the same row is picked again.
        connect(m_combo, &QComboBox::activated, this, [this](int fila) { elegirConjunto(fila); });
        connect(rubros, &QPushButton::clicked, this, [this] { elegirRubros(); });
        connect(aceptar, &QPushButton::clicked, this, [this] { aceptarRango(); });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_rango, &QLineEdit::returnPressed, this, [this] { aceptarRango(); });
        m_rango->setFocus();
        resize(480, 150);
    }

    QString rango() const { return m_rango->text(); }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            aceptarRango();
            return;
        }
        // The range box has already answered Enter through returnPressed when the key gets here;
        // stopping it keeps QDialog from looking for a default button to press.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            return;
        QDialog::keyPressEvent(evento);
    }

private:
    // Adds the set's ranges to those already entered: "1-10" with a set of "20-30" becomes
    // "1-10,20-30". An empty box or exactly "0-2047" is replaced instead, since the full range
    // would already cover the set and picking it would narrow nothing.
    void elegirConjunto(int fila)
    {
        const QString rangos = m_conjuntos->record(fila).value(QStringLiteral("ConjuntoRubros")).toString();
        const QString actual = m_rango->text();
        if (actual.isEmpty() || actual == QStringLiteral("0-2047"))
            m_rango->setText(rangos);
        else
            m_rango->setText(actual + u',' + rangos);
    }

    void elegirRubros()
    {
        QString lista;
        // A cancel or an empty pick keeps the text; otherwise the pick replaces it, unlike a set,
        // which is added.
        if (AbrirArticulosRubrosMuestra(true, false, lista) == mrOk && !lista.isEmpty())
            m_rango->setText(lista);
    }

    void aceptarRango()
    {
        QString mensaje;
        // Only Aceptado closes the dialog. An empty range just returns the focus to the box, while
        // one that is not permitted is also replaced by the permitted ranges, so the user starts
        // again from a text within them.
        switch (VerificaRangoRubros(m_rango->text(), mensaje)) {
        case TVerificaRangoRubros::Aceptado:
            accept();
            return;
        case TVerificaRangoRubros::Vacio:
            MsjInfo(mensaje);
            m_rango->setFocus();
            return;
        case TVerificaRangoRubros::NoPermitido:
            MsjInfo(mensaje);
            m_rango->setText(GetRubrosPermitidos());
            m_rango->setFocus();
            return;
        }
    }

    QSqlQueryModel* m_conjuntos;
    QComboBox* m_combo;
    QLineEdit* m_rango;
};

} // namespace

int AbrirRubrosDeArticulos(QString& RubrosIn, QString& RubrosRango)
{
    // Cleared before anything else, so after a cancel the caller does not find earlier values in
    // them.
    RubrosIn.clear();
    RubrosRango.clear();
    // Declared before the form so that it lasts through the whole exec; the dialog counts on Enter
    // arriving as itself, because the range box accepts on it.
    GuardaEnterComoTab enterComoTab(false);
    TFrmRubrosArticulos form;
    if (form.exec() != QDialog::Accepted)
        return mrCancel;
    RubrosRango = form.rango();
    // Expanded from the same text that was just verified, so the two results describe the same
    // categories.
    RubrosIn = ExpandirRangos(RubrosRango);
    return mrOk;
}
