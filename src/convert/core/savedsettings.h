// What the window would convert with if it were opened now: the Files, Format and
// Destination pages' controls as the settings file keeps them ("objectName=value" lines,
// settings/core/settingsfile.h), resolved the way the window resolves them after restoring
// its settings. No widgets: the command line takes its defaults from here.
//
// A value that is missing or cannot be read (an index outside its list, a number that is
// none) takes the value a new window shows.
#pragma once

#include "convert/core/conversion.h"
#include "convert/core/naming.h"

#include <QString>
#include <QStringList>

struct SavedDestination {
    DestinationMode mode = DestinationMode::SameFolder;
    QString folder;                 // the "Other folder" text
    bool overwriteExisting = true;  // "Overwrite existing files"
};

// The output format chosen on the Files page.
OutputFormat savedFormat(const QStringList& lines);

// The settings for format from its group on the Format page: rate,
// channels, bit rate, OGG quality, FLAC level and sample size, the Opus bit rate, loudness,
// ReplayGain and the stretcher. The MP3 bit rate is the remembered
// selection of the bit-rate list for the rate; the WMA channels follow the encoder's rule
// for the rate (wmaChannelsFor) and the bit rate is the first the encoder offers for them,
// as the window selects once its settings are restored. Tempo and key are not kept by the
// window: 100 % and 0.
ConversionSettings savedTarget(const QStringList& lines, OutputFormat format);

// The remembered MP3 bit rate in kbps for a sample rate (from the list that rate uses).
int savedMp3Kbps(const QStringList& lines, int rate);

// The WMA bit rates (kbps) the encoder offers for rate and channels, highest first; empty
// when it offers none.
QList<int> wmaKbpsFor(int rate, int channels);

SavedDestination savedDestination(const QStringList& lines);
