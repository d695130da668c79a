#pragma once
// The map form: one or more addresses on a map in an embedded browser. Each address is geocoded,
// gets a mark with an information window, and the map is zoomed to show every mark. The map's
// tiles, its traffic and weather layers and the address search are outside services named by the
// installation's settings (GanchosMapas::configuracion); without them the form still opens and says
// what is missing.

#include "qmkGoogleMapsDatos.h"

#include <QString>

// Shows the start mark and the further marks (at most kMaxGoogleMapsMarks) captioned
// "GoogleMaps - " followed by the title; returns the modal result. The picture files the marks
// name are the caller's temporary files: on closing, those inside the session's private temporary
// folder are deleted.
int AbrirQmkGoogleMaps(const QString& titulo, const TRGoogleMapsMark& inicMark, const TARGoogleMapsMarks& marcas);
