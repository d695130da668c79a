#pragma once
// What the editor's procedures ask of the person in front of it, and the lines grid they consult.
// The core never opens a window: the program hands it the real dialogs (nv_invoicing_ui), tests a
// script of answers, and silent or batch callers nothing, so no question is ever put to them.
// Message boxes stay with the util message functions, whose presenter the program and the tests set.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TInteraccionFacturador {
public:
    virtual ~TInteraccionFacturador() = default;
    // The number dialog: title, decimals, the value it starts from; false when cancelled.
    virtual bool pedirNumero(const QString& titulo, int decimales, double& valor) = 0;
    // The one-line text dialog of at most largo characters; false when cancelled.
    virtual bool pedirTexto(const QString& titulo, int largo, QString& texto) = 0;
};

// Answers given in advance, in order. Every question is recorded by its title; a question with no
// answer left is cancelled.
class TInteraccionGuion : public TInteraccionFacturador {
public:
    // An invalid value cancels that question.
    void responder(const QVariant& respuesta) { m_respuestas << respuesta; }
    const QStringList& preguntas() const { return m_preguntas; }
    bool pedirNumero(const QString& titulo, int decimales, double& valor) override;
    bool pedirTexto(const QString& titulo, int largo, QString& texto) override;

private:
    bool siguiente(const QString& titulo, QVariant& respuesta);
    QList<QVariant> m_respuestas;
    QStringList m_preguntas;
};

// The lines grid as the line procedures see it. Without a grid there is no pending cell change and
// every procedure acts on the editor's current line.
class TGrillaFacturador {
public:
    virtual ~TGrillaFacturador() = default;
    // Posts the cell being edited through the line procedures.
    virtual void procesarColumnaRenglon() = 0;
    // The current column is the last one (the quantity column for internal movements).
    virtual bool esUltimaColumna() const = 0;
};
