// The audio datablocks written as script text by save: every field, pointer
// fields as the ids of their datablocks.
datablock AudioDescription(Music) { volume = 0.8; isLooping = true; isStreaming = true; type = 2; };
datablock AudioSampleEnvironment(Behind) { direct = -2000; occlusion = 0.5; };
datablock AudioEnvironment(Hall) { useRoom = false; decayTime = 3.5; };
datablock AudioProfile(Theme) { filename = "music/Theme.ogg"; description = Music; environment = Behind; };

Music.save("description.txt");
Behind.save("sampleEnvironment.txt");
Hall.save("environment.txt");
Theme.save("profile.txt");

%file = new FileObject();
%names = "description sampleEnvironment environment profile";
for (%i = 0; %i < getWordCount(%names); %i++)
{
   %file.openForRead(getWord(%names, %i) @ ".txt");
   while (!%file.isEOF())
      echo(%file.readLine());
   %file.close();
}
%file.delete();
quit();
